// A game shared by a link: its key script, with a header naming the assets it was played on
// and claiming its result (the lines `seaward --verify` reads), compressed into the
// address's fragment, which never reaches a server.
const kFragment = '#replay=';
// Where a link grows past this, some mail and chat programs cut it.
export const kShortLink = 2000;

async function sha256Hex(bytes) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
}

// The digests of the two asset files the game plays on.
export async function assetDigests(FS) {
  return {
    images: await sha256Hex(FS.readFile('/data/IMAGES.MVT')),
    pictures: await sha256Hex(FS.readFile('/data/MORVANTE.TXT')),
  };
}

// The header of a replay of the game that ended in this state.
export function replayHeader(digests, state) {
  return '# replay of seaward page\n' +
    `# asset IMAGES.MVT sha256 ${digests.images}\n` +
    `# asset MORVANTE.TXT sha256 ${digests.pictures}\n` +
    `# claim ${state.outcome} score ${state.score} level ${state.level} cave ${state.caveSection}` +
    ` readings ${state.keyReads}\n`;
}

// What the header among a script's first comment lines says, or null when it has none.
export function readHeader(text) {
  const header = {};
  for (const line of text.split('\n')) {
    if (line.trim() === '') continue;
    if (!line.startsWith('#')) break;
    let m = /^# replay of seaward (\S+)\s*$/.exec(line);
    if (m) header.version = m[1];
    m = /^# asset (IMAGES\.MVT|MORVANTE\.TXT) sha256 ([0-9a-f]{64})\s*$/.exec(line);
    if (m) header[m[1] === 'IMAGES.MVT' ? 'images' : 'pictures'] = m[2];
    m = /^# claim (handed-over|stopped) score (-?\d+) level (-?\d+) cave (-?\d+) readings (\d+)\s*$/.exec(line);
    if (m) {
      header.claim = { outcome: m[1], score: Number(m[2]), level: Number(m[3]), caveSection: Number(m[4]),
        keyReads: Number(m[5]) };
    }
  }
  return header.version && header.images && header.pictures && header.claim ? header : null;
}

// Whether a game's end is what the header claims, in words.
export function claimVerdict(claim, state) {
  const same = ['outcome', 'score', 'level', 'caveSection', 'keyReads'].every((k) => claim[k] === state[k]);
  return same ? `Verified: score ${claim.score}, level ${claim.level}, as the link claims.`
    : `Not verified: the link claims score ${claim.score}, level ${claim.level} (${claim.keyReads} readings); ` +
      `the replay reached score ${state.score}, level ${state.level} (${state.keyReads} readings).`;
}

const base64url = (bytes) => btoa(Array.from(bytes, (b) => String.fromCharCode(b)).join(''))
  .replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
function unbase64url(text) {
  if (!/^[A-Za-z0-9_-]*$/.test(text)) throw new Error('not base64url');
  const raw = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
  return Uint8Array.from(raw, (c) => c.charCodeAt(0));
}
async function through(bytes, stream) {
  return new Uint8Array(await new Response(new Blob([bytes]).stream().pipeThrough(stream)).arrayBuffer());
}

// Each event's reading as the step from the one before: the small numbers that repeat pack
// about nine times tighter than readings that only grow. The links first made carried this
// text; they still open.
function byStep(text, step) {
  let last = 0;
  return text.split('\n').map((line) => {
    const m = /^(\d+)( .*)$/.exec(line);
    if (!m) return line;
    const n = step(Number(m[1]), last);
    last = step === fromStep ? n : Number(m[1]);
    return String(n) + m[2];
  }).join('\n');
}
const toStep = (n, last) => n - last;
const fromStep = (d, last) => d + last;

// The links made now carry the events as bytes: a run of one key typed at readings one
// apart (the game holds a key down that way) is its first reading's step, the key and the
// run's length, which packs about a third tighter again. The lines before the first event
// (the header) and after the last stay text.
const kCompactFragment = '#replay2=';
const kEvent = /^(\d+) (\S|space|backspace|stick (\d+) (\d+)|button [AB]|end)$/;
const kCodes = { space: 32, backspace: 8, 'button A': 2, 'button B': 3, end: 4 };
const kStick = 1;
const kNames = Object.fromEntries(Object.entries(kCodes).map(([k, v]) => [v, k]));

function pushNumber(out, n) {
  for (; n >= 0x80; n = Math.floor(n / 0x80)) out.push((n % 0x80) | 0x80);
  out.push(n);
}
function pushText(out, text) {
  const bytes = new TextEncoder().encode(text);
  pushNumber(out, bytes.length);
  for (const b of bytes) out.push(b);
}
// The event of a line as its bytes, or null when it is none this format holds.
function eventBytes(what, x, y) {
  if (what.startsWith('stick')) return Number(x) <= 255 && Number(y) <= 255 ? [kStick, Number(x), Number(y)] : null;
  if (kCodes[what] !== undefined) return [kCodes[what]];
  const c = what.charCodeAt(0);
  return what.length === 1 && c > 32 && c < 127 ? [c] : null;
}

// The replay's bytes, or null when its text is not one these bytes give back as it stands.
function compact(text) {
  const lines = text.split('\n');
  const first = lines.findIndex((l) => kEvent.test(l));
  if (first < 0) return null;
  let end = first;
  const runs = [];
  let last = 0;
  for (; end < lines.length; ++end) {
    const m = kEvent.exec(lines[end]);
    if (!m) break;
    const n = Number(m[1]);
    const bytes = eventBytes(m[2], m[3], m[4]);
    if (bytes === null || n < last || !Number.isSafeInteger(n)) return null;
    const run = runs.at(-1);
    if (run && n === last + 1 && run.bytes.join() === bytes.join()) ++run.length;
    else runs.push({ step: n - last, bytes, length: 1 });
    last = n;
  }
  const out = [2];
  pushText(out, first > 0 ? lines.slice(0, first).join('\n') + '\n' : '');
  pushText(out, end < lines.length ? '\n' + lines.slice(end).join('\n') : '');
  pushNumber(out, runs.length);
  for (const run of runs) {
    pushNumber(out, run.step);
    out.push(...run.bytes);
    pushNumber(out, run.length);
  }
  const packed = Uint8Array.from(out);
  return uncompact(packed) === text ? packed : null;
}

// The largest key script the game reads; a few bytes of runs could spell far more.
const kMaxReplayBytes = 64 * 1024 * 1024;

// Throws on bytes that are not such a replay.
function uncompact(bytes) {
  let at = 0;
  const byte = () => {
    if (at >= bytes.length) throw new Error('cut short');
    return bytes[at++];
  };
  const number = () => {
    let n = 0;
    for (let scale = 1; ; scale *= 0x80) {
      const b = byte();
      n += (b & 0x7f) * scale;
      if (b < 0x80) return n;
      if (scale > 2 ** 42) throw new Error('number too long');
    }
  };
  const text = () => {
    const length = number();
    if (at + length > bytes.length) throw new Error('cut short');
    at += length;
    return new TextDecoder('utf-8', { fatal: true }).decode(bytes.subarray(at - length, at));
  };
  if (byte() !== 2) throw new Error('not this format');
  const before = text();
  const after = text();
  const lines = [];
  let reading = 0;
  let size = 0;
  for (let runs = number(); runs > 0; --runs) {
    reading += number();
    const c = byte();
    const what = c === kStick ? `stick ${byte()} ${byte()}` : kNames[c] ?? (c > 32 && c < 127 ? String.fromCharCode(c) : null);
    if (what === null) throw new Error('no such event');
    const length = number();
    if (length < 1 || (size += length * (what.length + 9)) > kMaxReplayBytes) throw new Error('no such run');
    for (let i = 0; i < length; ++i) lines.push(`${reading + i} ${what}`);
    reading += length - 1;
  }
  if (at !== bytes.length) throw new Error('more than a replay');
  return before + lines.join('\n') + after;
}

// The link that opens this replay on this page.
export async function shareLink(pageAddress, replayText) {
  const bytes = compact(replayText);
  const packed = await through(bytes ?? new TextEncoder().encode(byStep(replayText, toStep)),
    new CompressionStream('deflate-raw'));
  return pageAddress.split('#')[0] + (bytes ? kCompactFragment : kFragment) + base64url(packed);
}

// The fragment's packed replay, or null when the address carries none.
export function linkedReplay(hash) {
  for (const [mark, version] of [[kCompactFragment, 2], [kFragment, 1]]) {
    if (hash.startsWith(mark)) return { version, packed: hash.slice(mark.length) };
  }
  return null;
}

// The replay a link carries; throws an Error that says so plainly when it is damaged.
export async function openLink({ version, packed }) {
  try {
    const bytes = await through(unbase64url(packed), new DecompressionStream('deflate-raw'));
    const text = version === 2 ? uncompact(bytes)
      : byStep(new TextDecoder('utf-8', { fatal: true }).decode(bytes), fromStep);
    if (!readHeader(text)) throw new Error('no header');
    return text;
  } catch (e) {
    throw new Error('This shared link is damaged (part of it is missing or changed): it holds no replay ' +
      'this page can play. Ask for the link again.');
  }
}
