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
// about nine times tighter than readings that only grow.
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

// The link that opens this replay on this page.
export async function shareLink(pageAddress, replayText) {
  const packed = await through(new TextEncoder().encode(byStep(replayText, toStep)),
    new CompressionStream('deflate-raw'));
  return pageAddress.split('#')[0] + kFragment + base64url(packed);
}

// The fragment's packed replay, or null when the address carries none.
export function linkedReplay(hash) {
  return hash.startsWith(kFragment) ? hash.slice(kFragment.length) : null;
}

// The replay a link carries; throws an Error that says so plainly when it is damaged.
export async function openLink(packed) {
  try {
    const text = byStep(new TextDecoder('utf-8', { fatal: true }).decode(
      await through(unbase64url(packed), new DecompressionStream('deflate-raw'))), fromStep);
    if (!readHeader(text)) throw new Error('no header');
    return text;
  } catch (e) {
    throw new Error('This shared link is damaged (part of it is missing or changed): it holds no replay ' +
      'this page can play. Ask for the link again.');
  }
}
