// Key scripts from outside the page: the test hook's from this site, and replays the player
// opens. Each is checked and capped here; the game's reader says what is wrong inside one.

// Far beyond any game's recording, and small enough for the tab to stay quick.
export const kMaxScriptBytes = 8 * 1024 * 1024;
// A replay waits in the tab's session storage while the page starts afresh.
export const kMaxReplayBytes = 4 * 1024 * 1024;

const megabytes = (n) => `${n / (1024 * 1024)} MB`;

// A key script is plain text: say where one is not.
function checkText(bytes, what) {
  for (let i = 0, line = 1; i < bytes.length; ++i) {
    const b = bytes[i];
    if (b === 10) ++line;
    else if (b !== 9 && b !== 13 && (b < 32 || b > 126)) {
      throw new Error(`${what} is not a key script: line ${line} holds binary data ` +
        `(byte 0x${b.toString(16).padStart(2, '0')}). A key script is plain text, ` +
        'as the game records it.');
    }
  }
  return new TextDecoder('latin1').decode(bytes);
}

// The bytes of a response, refused past limit before they are all in.
async function cappedBytes(response, limit, what) {
  const tooLarge = () => new Error(`${what} is larger than ${megabytes(limit)}; no game's ` +
    'recording is that large.');
  if (Number(response.headers.get('Content-Length')) > limit) throw tooLarge();
  const reader = response.body.getReader();
  const parts = [];
  let total = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    total += value.length;
    if (total > limit) {
      await reader.cancel();
      throw tooLarge();
    }
    parts.push(value);
  }
  const bytes = new Uint8Array(total);
  let at = 0;
  for (const p of parts) {
    bytes.set(p, at);
    at += p.length;
  }
  return bytes;
}

// The test hook's script: from this page's own site only, and no redirect may take it
// elsewhere.
export async function fetchScript(spec) {
  const example = 'such as keys=/replays/game.keys';
  if (spec.trim() === '') {
    throw new Error(`The address asks for a key script but names none: give its path on this site (${example}), ` +
      'or load the page without keys= to play.');
  }
  const url = new URL(spec, location.href);
  const what = `The key script ${url.pathname}`;
  if (url.protocol !== 'http:' && url.protocol !== 'https:') {
    throw new Error(`The key script must be a file on this site (${example}); ` +
      `a ${url.protocol} address is not one.`);
  }
  if (url.origin !== location.origin) {
    throw new Error(`The key script must come from this site, not ${url.origin}.`);
  }
  let response;
  try {
    response = await fetch(url, { redirect: 'error', credentials: 'same-origin', cache: 'no-store' });
  } catch (e) {
    throw new Error(`${what} could not be fetched (the network failed, or it redirects, ` +
      'which a key script may not). Check the address and reload.');
  }
  if (new URL(response.url).origin !== location.origin) {
    throw new Error(`The key script must come from this site, not ${new URL(response.url).origin}.`);
  }
  if (!response.ok) {
    throw new Error(`${what} could not be fetched (HTTP ${response.status}). Check the address and reload.`);
  }
  return checkText(await cappedBytes(response, kMaxScriptBytes, what), what);
}

export async function readReplayFile(file) {
  const what = `The replay ${file.name}`;
  if (file.size > kMaxReplayBytes) {
    throw new Error(`${what} is larger than ${megabytes(kMaxReplayBytes)}; no game's recording is that large.`);
  }
  return checkText(new Uint8Array(await file.arrayBuffer()), what);
}

// What the game's reader found, as the page tells it; source: where the script came from.
export function scriptProblem(what, keyScript, source) {
  if (keyScript) {
    return `This key script (${source}) cannot be played: ${what.replace(/^\/keys\.txt: /, '')}. ` +
      'Open another replay, or load the page without it.';
  }
  return `The game could not start: ${what}. Reload the page to try again.`;
}

// seaward-2026-12-25-1513.keys: when the game was saved, sorting as it should.
export function replayFileName(date) {
  const two = (n) => String(n).padStart(2, '0');
  return `seaward-${date.getFullYear()}-${two(date.getMonth() + 1)}-${two(date.getDate())}-` +
    `${two(date.getHours())}${two(date.getMinutes())}${two(date.getSeconds())}.keys`;
}
