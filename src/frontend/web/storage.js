// The player's files between visits: DATA.TXT, CHK.GME and SCORES.TXT kept in the
// browser's storage as their bytes (one character a byte), and the page's own settings.

const kPrefix = 'seaward/';
export const kDefaultName = 'SEAWARD PLAYER';
export const kMaxName = 40;

// The browser's storage, or (for test runs and replays) one in memory that nothing else
// sees. problem() says what went wrong with the browser's, once.
export function makeStore(kind, given = {}) {
  const problems = [];
  if (kind === 'memory') {
    const files = new Map(Object.entries(given));
    return {
      kind,
      problems,
      get: (name) => (files.has(name) ? files.get(name) : null),
      set: (name, value) => {
        files.set(name, value);
        return true;
      },
    };
  }
  return {
    kind,
    problems,
    get(name) {
      try {
        return window.localStorage.getItem(kPrefix + name);
      } catch (e) {
        problems.push(`The browser lets this page read nothing it kept (${e.name}).`);
        return null;
      }
    },
    set(name, value) {
      try {
        window.localStorage.setItem(kPrefix + name, value);
        return true;
      } catch (e) {
        problems.push(`The browser would not keep ${name} (${e.name}).`);
        return false;
      }
    },
  };
}

// The fresh DATA.TXT the main program lays out for a player: the first item is carried.
export function freshData(name) {
  return '"' + name + '"\r\n\x1a';
}

// The game's files hold ASCII. A name is kept in its nearest ASCII letters: accents come
// off (Zoë is kept as Zoe), a few letters become the pairs they are written as (ß as ss),
// and whatever has no ASCII form, or a double quote, which an item cannot hold, is left
// out.
const kSpelled = {
  ß: 'ss', ẞ: 'SS', æ: 'ae', Æ: 'AE', œ: 'oe', Œ: 'OE', ø: 'o', Ø: 'O', ł: 'l', Ł: 'L',
  đ: 'd', Đ: 'D', ð: 'd', Ð: 'D', þ: 'th', Þ: 'TH', ı: 'i', ĸ: 'k', ŋ: 'ng', Ŋ: 'NG',
  '‘': "'", '’': "'", '“': '', '”': '', '–': '-', '—': '-',
};
export function asciiName(typed) {
  let out = '';
  for (const ch of typed.normalize('NFKD')) {
    if (/\p{M}/u.test(ch)) continue;
    const c = kSpelled[ch] ?? ch;
    for (const k of c) if (k >= ' ' && k <= '~' && k !== '"') out += k;
  }
  return out.replace(/\s+/g, ' ').trim().slice(0, kMaxName);
}

// The first item of DATA.TXT as the game reads it: blanks before it skipped; in quotes, to
// the closing one; otherwise to a comma or the line's end, trailing blanks left off; at most
// 255 characters. Null when there is none; cut: it stopped at a comma.
const kMaxItem = 255;
export function firstItem(text) {
  const bytes = text.split('\x1a')[0];
  let at = 0;
  while (bytes[at] === ' ') ++at;
  if (at >= bytes.length) return null;
  if (bytes[at] === '"') {
    const end = bytes.indexOf('"', at + 1);
    return { item: bytes.slice(at + 1, end === -1 ? undefined : end).slice(0, kMaxItem), cut: false };
  }
  let end = at;
  while (end < bytes.length && !',\r\n'.includes(bytes[end]) && end - at < kMaxItem) ++end;
  return { item: bytes.slice(at, end).replace(/ +$/, ''), cut: bytes[end] === ',' };
}

// Why DATA.TXT's captain is not kept as the name stands, or null when it is: bytes outside
// printable ASCII (kept: the name in its nearest ASCII letters, perhaps empty), or an unquoted
// first line whose comma ends the name (kept: null; line: that line).
export function nameCheck(text) {
  const first = firstItem(text);
  if (first === null) return null;
  if (/[^ -~]/.test(first.item)) return { item: first.item, kept: asciiName(first.item) };
  if (first.cut) return { item: first.item, kept: null, line: text.split(/\r|\n|\x1a/)[0].trim() };
  return null;
}

// Text as the player can read it: a control byte as \xNN, in quotes.
export function shownBytes(text) {
  return '"' + text.replace(/[\x00-\x1f\x7f]/g,
    (c) => '\\x' + c.charCodeAt(0).toString(16).padStart(2, '0').toUpperCase()) + '"';
}

// DATA.TXT with its first line naming the captain anew; every other line stays as it was.
export function renamedData(text, name) {
  const lines = text.split('\x1a')[0].split('\r\n');
  lines[0] = '"' + name + '"';
  return lines.join('\r\n').replace(/(\r\n)?$/, '\r\n') + '\x1a';
}

// The bytes of a file, and back.
export function latin1(bytes) {
  let s = '';
  for (let i = 0; i < bytes.length; i += 4096) {
    s += String.fromCharCode.apply(null, bytes.subarray(i, i + 4096));
  }
  return s;
}
export function bytesOf(text) {
  const out = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) out[i] = text.charCodeAt(i) & 0xff;
  return out;
}

// The replays of the best games, as many as the window keeps: the highest scores, of equal
// scores the older. Each is {score, level, cave, player, assets, packed}: packed as a shared
// link's fragment, assets the two files' digests it was played on.
export const kBestReplaysKept = 10;
export function bestReplays(store) {
  try {
    const kept = JSON.parse(store.get('best-replays') ?? '[]');
    return Array.isArray(kept) ? kept.filter((e) => e && Number.isFinite(e.score) && typeof e.packed === 'string') : [];
  } catch (e) {
    return [];
  }
}
export function keepBestReplay(store, entry) {
  const kept = [...bestReplays(store), entry];
  // A stable sort: of equal scores the one kept first stays first.
  kept.sort((a, b) => b.score - a.score);
  store.set('best-replays', JSON.stringify(kept.slice(0, kBestReplaysKept)));
}

// The kept replay of each row of the best scores ({score, level, cave, player}) played on
// these assets, or null: each replay goes to one row of its game, the first not yet given one.
export function rowReplays(rows, kept, assets) {
  const left = kept.filter((e) => e.assets === assets);
  return rows.map((row) => {
    const i = left.findIndex((e) => e.score === row.score && e.level === row.level && e.cave === row.cave &&
      e.player === row.player);
    return i < 0 ? null : left.splice(i, 1)[0];
  });
}
