// The page around the game: canvas, sound, input, storage and the result screen. The game
// (seaward.js and .wasm) calls the Seaward object; everything it asks for is here.
import { makeSound } from './sound.js';
import { keyName as keyNameOf, kGameKeyActions, makeBindings } from './bindings.js';
import { kHoldQMillis, makeInput } from './input.js';
import {
  asciiName, bestReplays, bytesOf, freshData, keepBestReplay, kDefaultName, latin1, makeStore, nameCheck, renamedData,
  shownBytes, rowReplays,
} from './storage.js';
import { fetchScript, readReplayFile, replayFileName, scriptProblem } from './scripts.js';
import {
  assetDigests, claimVerdict, kShortLink, linkedReplay, openLink, readHeader, replayHeader, shareLink,
} from './share.js';

const params = new URLSearchParams(location.search);
const kReplayKey = 'seaward/replay';
// The test hook: a run it starts plays on a storage of its own and never the player's.
const testRun = params.has('keys') || params.has('fast') || params.has('maxReads');
// A practice keeps nothing: the ships never run out and the player may go back at will.
const practice = params.get('practice') === '1';
// Where it starts: 'section=N' (1 to 13) or 'cavern=1'; else the game's own start.
const kSections = 13;
const practiceSection = Number(params.get('section'));
const practiceFrom = params.get('cavern') === '1' ? -1
  : Number.isInteger(practiceSection) && practiceSection >= 1 && practiceSection <= kSections ? practiceSection : 0;
// A replay the player opened waits for this page in the tab's storage, once; a browser that
// keeps nothing has no replay to give.
function takeReplay() {
  try {
    const text = sessionStorage.getItem(kReplayKey);
    sessionStorage.removeItem(kReplayKey);
    return text;
  } catch (e) {
    return null;
  }
}
let replayText = testRun ? null : takeReplay();
// A shared link's replay, packed in the address's fragment; opened before the game starts.
const linked = testRun || replayText !== null ? null : linkedReplay(location.hash);
const request = {
  fast: testRun && params.get('fast') === '1',
  speed: Math.min(8, Math.max(0.25, Number(params.get('speed')) || 1)),
  keysUrl: testRun ? params.get('keys') : null,
  keysFile: false,
  maxReads: testRun ? Math.max(0, Math.floor(Number(params.get('maxReads')) || 0)) : 0,
  replay: !practice && (replayText !== null || linked !== null),
  practice,
  practiceFrom,
  linked: linked !== null,
  test: testRun,
};

const kWidth = 320, kHeight = 200;
// The start card left untouched this long plays the demo.
const kDemoAfterMillis = window.seawardDemoAfterMillis ?? 30000;
const $ = (id) => document.getElementById(id);

const playerStore = makeStore('local');
// A replay may name the player's captain but keeps nothing.
const store = testRun ? makeStore('memory', window.seawardTestStorage ?? {})
  : request.replay || request.practice
    ? makeStore('memory', { 'DATA.TXT': playerStore.get('DATA.TXT') ?? freshData(kDefaultName) })
    : playerStore;

const screen = $('screen');
const screenCtx = screen.getContext('2d');
const view = $('view');
const viewCtx = view.getContext('2d');
const picture = screenCtx.createImageData(kWidth, kHeight);

const page = {
  request,
  store,
  started: request.fast || request.replay || request.practice,
  paused: false,
  pausedBy: null,
  running: false,
  playAgain: false,
  queue: [],
  inDemo: false,
  demoEnded: false,
  idleSince: performance.now(),
  holdQMillis: window.seawardHoldQMillis ?? kHoldQMillis,
  lastKeys: null,
  lastName: null,
};
window.Seaward = page;

// --- The picture: 320x200 as the page holds it, shown at 4:3, blown up by whole pixels
// first so the last, smooth step to the window's size keeps the pixels even. Only the box
// [x, y, width, height] that changed is drawn again, unless the view's size changed: the
// whole view drawn at each picture costs a tenth of a core.
function fitView(box = null) {
  const cssWidth = view.getBoundingClientRect().width || kWidth;
  const k = Math.max(1, Math.ceil((cssWidth * (window.devicePixelRatio || 1)) / kWidth));
  if (view.width !== kWidth * k || view.height !== kHeight * k) {
    view.width = kWidth * k;
    view.height = kHeight * k;
    box = null;
  }
  const [x, y, w, h] = box ?? [0, 0, kWidth, kHeight];
  viewCtx.imageSmoothingEnabled = false;
  viewCtx.drawImage(screen, x, y, w, h, x * k, y * k, w * k, h * k);
}
page.fitView = () => fitView();
window.addEventListener('resize', () => fitView());
document.addEventListener('fullscreenchange', () => fitView());

page.present = (rgba, overlay, box = [0, 0, kWidth, kHeight]) => {
  picture.data.set(rgba);
  screenCtx.putImageData(picture, 0, 0, ...box);
  fitView(box);
  if (window.seawardFirstPictureMillis === undefined) {
    window.seawardFirstPictureMillis = performance.now();
    $('status').hidden = true;
  }
};

const sound = makeSound(page);
page.sound = sound;
sound.setMuted(store.get('mute') === '1');

// --- What the page says besides the game: notices that leave the game going, and a
// failure that stops it. A notice stands beside the picture, never over it; there is one of
// each kind, each can be closed, and one that asks nothing goes by itself after a while.
const kNoticeMillis = window.seawardNoticeMillis ?? 8000;
window.seawardNotices = [];
const noticesGiven = new Set();
// answers: [label, what it does] buttons; a notice with any stays until one is taken.
function notify(kind, text, answers = []) {
  if (noticesGiven.has(kind)) return;
  noticesGiven.add(kind);
  window.seawardNotices.push(text);
  const box = document.createElement('div');
  box.className = 'notice';
  box.dataset.kind = kind;
  const p = document.createElement('p');
  p.textContent = text;
  box.append(p);
  const close = () => {
    box.remove();
    $('notices').hidden = $('notices').childElementCount === 0;
  };
  for (const [label, act] of answers) {
    const b = document.createElement('button');
    b.type = 'button';
    b.textContent = label;
    b.addEventListener('click', () => {
      act();
      close();
    });
    box.append(b);
  }
  const x = document.createElement('button');
  x.type = 'button';
  x.className = 'close';
  x.textContent = '\u00d7';
  x.title = 'Close';
  x.setAttribute('aria-label', 'Close this notice');
  x.addEventListener('click', close);
  box.append(x);
  $('notices').append(box);
  $('notices').hidden = false;
  if (answers.length === 0) setTimeout(close, kNoticeMillis);
}
function storageProblems() {
  const [first] = store.problems.splice(0);
  if (first) notify('storage', first + ' Your games play on, but what they leave is gone when the page closes.');
}
// The notices take their room from the picture's, so nothing of the game lies under them.
new ResizeObserver(() => {
  document.body.style.setProperty('--notices', `${$('above').getBoundingClientRect().height}px`);
  fitView();
}).observe($('above'));
function fail(message) {
  $('status').hidden = false;
  $('status').textContent = message;
  $('status').classList.add('failed');
  window.seawardError = message;
}
page.failed = (what, keyScript) => fail(scriptProblem(what, keyScript,
  request.replay ? 'the replay opened' : request.keysUrl));
let hintTimer = null;
function hint(text) {
  $('hint').textContent = text;
  $('hint').hidden = false;
  clearTimeout(hintTimer);
  hintTimer = setTimeout(() => { $('hint').hidden = true; }, 2500);
}

// --- States and what answers them.
const resultShown = () => !$('result').hidden;
const helpShown = () => !$('help').hidden;
page.inForm = () => resultShown() && document.activeElement?.closest('#result') !== null;
page.resultShown = resultShown;
page.helpShown = helpShown;
page.playing = () => page.running && page.started && !page.paused && !page.inDemo;
page.touched = () => { page.idleSince = performance.now(); };

const actions = {
  // The first key, click, tap or button: the start card goes, the demo ends, a pause ends.
  answer() {
    sound.start();
    if (page.inDemo && !page.demoEnded) {
      page.demoEnded = true;
      page.inDemo = false;
      page.started = true;
      return true;
    }
    if (!page.started) {
      page.started = true;
      return true;
    }
    if (page.paused) {
      actions.resume();
      return true;
    }
    return false;
  },
  // waits: typed once the keyboard takes keys, rather than lost while the game holds it off.
  typed(ch, waits = false) {
    if (page.playing()) page.queue.push({ kind: 1, a: ch.charCodeAt(0), b: waits ? 1 : 0 });
  },
  pause(by = 'player') {
    if (!page.running || !page.started || page.paused || resultShown()) return;
    page.paused = true;
    page.pausedBy = by;
  },
  resume(by) {
    if (!page.paused || (by && page.pausedBy !== by)) return;
    page.paused = false;
    page.pausedBy = null;
  },
  fullscreen() {
    if (document.fullscreenElement) document.exitFullscreen?.();
    else document.documentElement.requestFullscreen?.().catch(() => hint('The browser keeps the page out of full screen.'));
  },
  mute() {
    sound.setMuted(!sound.muted);
    store.set('mute', sound.muted ? '1' : '0');
    storageProblems();
    $('mute').setAttribute('aria-pressed', String(sound.muted));
    hint(sound.muted ? 'Sound off (M)' : 'Sound on (M)');
  },
  help(show = !helpShown()) {
    $('help').hidden = !show;
    if (show) actions.pause('help');
    else actions.resume('help');
  },
  playAgain() {
    $('result').requestSubmit();
  },
  hint,
};
const input = makeInput(page, actions);
page.inputKind = () => input.kind;
page.demoWanted = () => {
  if (page.started || page.inDemo || request.test || request.replay) return false;
  if (helpShown() || performance.now() - page.idleSince < kDemoAfterMillis) return false;
  page.inDemo = true;
  return true;
};

for (const [id, action] of [['fullscreen', 'fullscreen'], ['mute', 'mute'], ['help-button', 'help']]) {
  $(id).addEventListener('click', (e) => {
    e.currentTarget.blur();
    actions[action]();
  });
}
$('mute').setAttribute('aria-pressed', String(sound.muted));

// --- The game's keys as the player binds them: a small panel, and the help says them.
page.bindings = makeBindings(testRun ? store : playerStore);
let choosing = null;
page.choosingKey = () => choosing !== null;
page.keysShown = () => !$('keys-panel').hidden;
const shownKey = (key) => (key === 'Space' ? 'space' : key);
function showKeys() {
  const help = $('help-keys');
  for (const el of help.parentElement.querySelectorAll('.bound')) el.remove();
  for (const a of kGameKeyActions) {
    const dt = document.createElement('dt');
    const dd = document.createElement('dd');
    dt.className = dd.className = 'bound';
    dt.textContent = shownKey(page.bindings.key(a.name));
    dd.textContent = a.says + (a.name === 'give-up' ? ' (on the touch pad: hold Q)' : '');
    help.before(dt, dd);
  }
  const table = $('keys-table');
  table.replaceChildren();
  for (const a of kGameKeyActions) {
    const row = table.insertRow();
    row.insertCell().textContent = a.name;
    const button = document.createElement('button');
    button.type = 'button';
    button.dataset.action = a.name;
    button.textContent = choosing === a.name ? 'press a key' : shownKey(page.bindings.key(a.name));
    button.addEventListener('click', (e) => {
      e.currentTarget.blur();
      choosing = a.name;
      showKeys();
    });
    row.insertCell().append(button);
  }
}
// The game draws its start card with the keys as bound: it reads them from its file system.
function writeBoundKeys(FS = window.Module?.FS) {
  if (!FS) return;
  FS.writeFile('/bound-keys', kGameKeyActions.map((a) => `${a.name}=${page.bindings.key(a.name)}\n`).join(''));
}
function keysPanel(show) {
  choosing = null;
  $('keys-panel').hidden = !show;
  if (show) actions.pause('keys');
  else actions.resume('keys');
  showKeys();
}
actions.keysPanel = keysPanel;
// A refused key leaves the binding as it was and says why.
actions.chooseKey = (key) => {
  const name = choosing;
  choosing = null;
  if (key !== 'Escape') {
    const refused = page.bindings.bind(name, keyNameOf(key));
    if (refused) hint(`Refused: ${refused}.`);
  }
  writeBoundKeys();
  showKeys();
};
$('keys').addEventListener('click', (e) => {
  e.currentTarget.blur();
  keysPanel($('keys-panel').hidden);
});
$('keys-close').addEventListener('click', () => keysPanel(false));
$('keys-defaults').addEventListener('click', (e) => {
  e.currentTarget.blur();
  page.bindings.defaults();
  choosing = null;
  writeBoundKeys();
  showKeys();
});
showKeys();
$('help').addEventListener('pointerdown', () => actions.help(false));

// Back to the game as soon as the browser has done what is waiting (drawing, input).
const channel = new MessageChannel();
const resumes = [];
channel.port1.onmessage = () => resumes.shift()?.();
page.yieldNow = () =>
  new Promise((resolve) => {
    resumes.push(resolve);
    channel.port2.postMessage(0);
  });

page.nextEvent = () => {
  if (page.queue.length === 0) input.pollSoon();
  return page.queue.shift();
};

// --- Files. The game reads and writes DATA.TXT and the others in its data folder, as it
// would on a disk; the page keeps them between visits.
const kKept = ['DATA.TXT', 'CHK.GME', 'SCORES.TXT'];
const kDamagedScores = 'SCORES.TXT.bad';
function prepareFiles(FS, keysText) {
  try {
    FS.mkdir('/data');
  } catch (e) {
    // the packed data made it already
  }
  for (const name of kKept) {
    let text = name === 'DATA.TXT' ? store.get(name) ?? freshData(knownName()) : store.get(name);
    if (name === 'DATA.TXT') text = checkedName(text);
    if (text !== null) FS.writeFile('/data/' + name, bytesOf(text));
  }
  storageProblems();
  writeBoundKeys(FS);
  // The main program the game hands over to is this page's result screen; the game only
  // needs to find it.
  FS.writeFile('/data/MORVANTE', '# the page shows the result\n');
  FS.chmod('/data/MORVANTE', 0o755);
  if (keysText !== null) {
    FS.writeFile('/keys.txt', keysText);
    request.keysFile = true;
  }
}

// DATA.TXT as the game will read it, its captain's name as it will be kept, said to the
// player before the game when that is not the name as it stands.
function checkedName(text) {
  const check = nameCheck(text);
  if (!check) return text;
  if (check.kept === null) {
    notify('name', `DATA.TXT's first line, ${shownBytes(check.line)}, is not in quotes, so the game ` +
      `reads the captain's name only up to its comma: ${check.item}. Rename the captain on the ` +
      'result screen to keep the whole name.');
    return text;
  }
  const kept = check.kept || knownName();
  const renamed = renamedData(text, kept);
  store.set('DATA.TXT', renamed);
  notify('name', `DATA.TXT names the captain ${shownBytes(check.item)}, with characters the game's ` +
    `files cannot hold; the captain is kept as ${kept}.`);
  return renamed;
}

// The captain's name as last given, for a DATA.TXT laid out anew.
function knownName() {
  return asciiName(store.get('player') ?? '') || kDefaultName;
}

page.dataUnreadable = () => {
  const name = knownName();
  const text = freshData(name);
  window.Module.FS.writeFile('/data/DATA.TXT', bytesOf(text));
  store.set('DATA.TXT', text);
  notify('data', "Your saved DATA.TXT gave no captain's name (it was empty or cut short), so a fresh " +
    `one was laid out for ${name}. Rename the captain on the result screen; your best scores ` +
    'are kept.');
  storageProblems();
};

page.gameOver = (json, pageBytes, keys, best, player, scoreProblems) => {
  page.running = false;
  page.paused = false;
  page.lastKeys = keys;
  page.lastName = player;
  const FS = window.Module.FS;
  const files = {};
  for (const name of kKept) {
    try {
      files[name] = FS.readFile('/data/' + name);
    } catch (e) {
      // not written: the run ended before the hand-over
    }
  }
  const state = JSON.parse(json);
  const counted = state.outcome === 'handed-over' && files['DATA.TXT'] && !request.replay && best !== '';
  if (counted) {
    for (const name of kKept) if (files[name]) store.set(name, latin1(files[name]));
    if (player) store.set('player', player);
  }
  storageProblems();
  if (scoreProblems) damagedScores(scoreProblems.trim().split('\n'));
  window.seawardFiles = Object.fromEntries(
    Object.entries(files).map(([name, bytes]) => [name, btoa(latin1(bytes))]),
  );
  window.seawardPage = btoa(latin1(pageBytes));
  window.seawardStats = { keyReads: state.keyReads, runMillis: performance.now() - page.runStartMillis,
    stacks: page.stacks };
  window.seawardResult = json;
  window.seawardRuns = (window.seawardRuns || 0) + 1;
  showResult(state, player, best);
  const runs = window.seawardRuns;
  keptAndMarked(counted ? { state, keys, player } : null, best)
    .catch((e) => console.warn('seaward: best replays:', e))
    .finally(() => { window.seawardBestMarked = runs; });
};

// The best games keep their replays. A row of the table is marked, and can be watched, when
// its game's kept replay claims it, was played on the assets of this page, and plays again
// in the game, between games, to what it claims.
async function keptAndMarked(game, best) {
  if (best === '') return;
  const shown = tablesShown;
  const digests = await assetDigests(window.Module.FS);
  const assets = `${digests.images} ${digests.pictures}`;
  if (game) {
    const link = await shareLink('', replayHeader(digests, game.state) + game.keys);
    keepBestReplay(store, { score: game.state.score, level: game.state.level, cave: game.state.caveSection,
      player: game.player, assets, packed: link.slice(link.indexOf('#')) });
    storageProblems();
  }
  const rows = [...$('best').tBodies[0].rows];
  const candidates = rowReplays(rows.map((r) => r.game), bestReplays(store), assets).filter(Boolean);
  const holding = await Promise.all(candidates.map(async (e) => {
    const text = await openLink(linkedReplay(e.packed)).catch(() => null);
    const header = text && readHeader(text);
    const c = header?.claim;
    // One damaged in the storage, or claiming another game than its row's, marks nothing.
    if (!c || `${header.images} ${header.pictures}` !== e.assets || c.score !== e.score || c.level !== e.level ||
      c.caveSection !== e.cave) return false;
    return checkReplay(e.packed, text);
  }));
  if (shown !== tablesShown) return;
  const marks = rowReplays(rows.map((r) => r.game), candidates.filter((e, i) => holding[i]), assets);
  rows.forEach((row, i) => {
    const cell = row.cells[4];
    cell.replaceChildren();
    if (!marks[i]) return;
    const b = document.createElement('button');
    b.type = 'button';
    b.className = 'verified';
    b.textContent = '\u2605';
    b.title = 'Its replay verifies: watch it';
    b.setAttribute('aria-label', `verified: watch the replay of ${row.game.score}`);
    b.addEventListener('click', () => watchLinked(marks[i].packed));
    cell.append(b);
  });
  $('best-verified').hidden = !marks.some(Boolean);
}

// The game plays a replay again while the result screen stands: written where it looks,
// answered by replayChecked. Each replay once a page.
const replayChecks = new Map();
const checksAsked = new Map();
let checkIds = 0;
function checkReplay(packed, text) {
  if (!replayChecks.has(packed)) {
    replayChecks.set(packed, new Promise((answer) => {
      const id = ++checkIds;
      checksAsked.set(id, answer);
      const FS = window.Module.FS;
      try {
        FS.mkdir('/replay-checks');
      } catch (e) {
        // made for an earlier one
      }
      FS.writeFile(`/replay-checks/${id}.keys`, text);
    }));
  }
  return replayChecks.get(packed);
}
page.replayChecked = (id, holds) => {
  checksAsked.get(id)?.(holds);
  checksAsked.delete(id);
};

// SCORES.TXT held lines that are no game's: the games kept are the readable ones, and the
// file as it was is kept beside it, for the player to look at or save.
function damagedScores(problems) {
  const FS = window.Module.FS;
  let bad = null;
  try {
    bad = latin1(FS.readFile('/data/' + kDamagedScores));
    if (!request.replay) store.set(kDamagedScores, bad);
  } catch (e) {
    // not written: nothing to keep
  }
  storageProblems();
  const lines = problems.length === 1 ? 'a line' : `${problems.length} lines`;
  notify('scores', `SCORES.TXT held ${lines} that no game wrote (${problems.slice(0, 3).join('; ')}` +
    `${problems.length > 3 ? '; ...' : ''}). They were passed over and the other games kept; the file ` +
    `as it was is kept as ${kDamagedScores}.`,
  bad === null ? [] : [[`save ${kDamagedScores}`, () => download(bad, kDamagedScores)]]);
}

function download(text, name) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytesOf(text)], { type: 'text/plain' }));
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}

// The player names the captain, as the main program would: the first item of DATA.TXT,
// written in quotes so that a comma stays part of the name.
function rename(typed) {
  const name = asciiName(typed);
  if (!name || name === page.lastName) return;
  const FS = window.Module.FS;
  let text;
  try {
    text = latin1(FS.readFile('/data/DATA.TXT'));
  } catch (e) {
    text = freshData(name);
  }
  const renamed = renamedData(text, name);
  FS.writeFile('/data/DATA.TXT', bytesOf(renamed));
  store.set('DATA.TXT', renamed);
  store.set('player', name);
  storageProblems();
}

let tablesShown = 0;
function bestTable(best) {
  const body = $('best').tBodies[0];
  body.replaceChildren();
  for (const line of best.split('\n').filter(Boolean)) {
    const [score, level, section, thisGame, ...name] = line.split('\t');
    const row = body.insertRow();
    for (const text of [score, name.join('\t'), level, section === '-1' ? '' : section, '']) {
      row.insertCell().textContent = text;
    }
    row.game = { score: Number(score), level: Number(level), cave: Number(section), player: name.join('\t') };
    if (thisGame === '1') row.classList.add('this-game');
  }
  $('best').hidden = body.rows.length === 0;
  $('best-verified').hidden = true;
  ++tablesShown;
}

function showResult(state, name, best) {
  let title = request.replay ? 'Replay over' : request.practice ? 'Practice over' : 'Game over';
  let text;
  if (state.outcome === 'handed-over') {
    text = 'Score ' + state.score + '\nLevel ' + state.level;
    if (state.caveSection >= 0) text += ', cavern section ' + state.caveSection;
  } else if (state.outcome === 'stopped') {
    title = request.replay ? 'Replay over' : request.practice ? 'Practice over' : 'Stopped';
    text = 'Score ' + state.score + '\n' + state.message;
  } else {
    title = 'The game stopped';
    text = state.message + '\nThe game cannot go on from this. Reload the page to start again;' +
      ' if it happens again, the page was not built or served whole.';
  }
  // A replay that claims its result says whether it reached it.
  const header = request.replay && page.replayText ? readHeader(page.replayText) : null;
  if (header) text += '\n' + claimVerdict(header.claim, state);
  $('result-title').textContent = title;
  $('result-text').textContent = text;
  bestTable(best);
  $('name').value = name;
  $('name-row').hidden = request.replay || request.practice;
  $('share').hidden = request.replay || request.practice || state.outcome === 'error';
  page.lastState = state;
  $('kept-as').textContent = '';
  $('again').textContent = request.replay || request.practice ? 'play a game' : 'play again';
  $('result').hidden = false;
  $('again').focus();
}

$('name').addEventListener('input', () => {
  const kept = asciiName($('name').value);
  $('kept-as').textContent = kept !== $('name').value.trim() ? 'kept as ' + (kept || '(no letters)') : '';
});
$('result').addEventListener('submit', (e) => {
  e.preventDefault();
  if (request.practice) {
    location.replace(location.pathname);
    return;
  }
  if (request.replay) {
    // Without the shared link's fragment, or the page would play it again.
    if (request.linked) location.replace(location.pathname + location.search);
    else location.reload();
    return;
  }
  rename($('name').value);
  $('result').hidden = true;
  sound.start();
  page.playAgain = true;
});
page.takePlayAgain = () => {
  if (!page.playAgain) return false;
  page.playAgain = false;
  page.running = true;
  page.runStartMillis = performance.now();
  return true;
};

// --- Practice: a button starts one; Backspace, the rewind button and a two-finger tap go
// back five seconds.
page.rewindWanted = false;
page.takeRewind = () => {
  const wanted = page.rewindWanted;
  page.rewindWanted = false;
  return wanted;
};
$('practice').addEventListener('click', () => {
  const from = $('practice-from').value;
  location.href = location.pathname + '?practice=1' + (from === 'cavern' ? '&cavern=1' : from ? `&section=${from}` : '');
});
// The sections come between the start and the cavern.
const startChoice = $('practice-from');
for (let n = 1; n <= kSections; ++n) startChoice.add(new Option(`section ${n}`, String(n)), startChoice.options.length - 1);
startChoice.value = practiceFrom < 0 ? 'cavern' : practiceFrom ? String(practiceFrom) : '';
$('rewind').addEventListener('click', (e) => {
  e.currentTarget.blur();
  page.rewindWanted = true;
});
document.addEventListener('keydown', (e) => {
  if (!request.practice || e.key !== 'Backspace' || resultShown()) return;
  e.preventDefault();
  page.rewindWanted = true;
});
document.addEventListener('touchstart', (e) => {
  if (request.practice && e.touches.length === 2) page.rewindWanted = true;
}, { passive: true });

// --- Keeping and watching games.
// With the header --verify reads, when the game ended as a game does.
$('save-replay').addEventListener('click', async () => {
  const state = page.lastState;
  const claims = !request.practice && (state?.outcome === 'handed-over' || state?.outcome === 'stopped');
  const header = claims ? replayHeader(await assetDigests(window.Module.FS), state) : '';
  download(header + (page.lastKeys ?? ''), replayFileName(new Date()));
});
$('share').addEventListener('click', async () => {
  try {
    const header = replayHeader(await assetDigests(window.Module.FS), page.lastState);
    const link = await shareLink(location.href, header + (page.lastKeys ?? ''));
    window.seawardShareLink = link;
    const length = `${link.length.toLocaleString('en')} characters`;
    const long = link.length > kShortLink ? ` That is longer than ${kShortLink.toLocaleString('en')}: some mail and chat programs cut such links; Save replay keeps it whole.` : '';
    try {
      await navigator.clipboard.writeText(link);
      notify('share', `The link to this game is on the clipboard (${length}).${long}`);
    } catch (e) {
      notify('share', `The link to this game (${length}) could not be put on the clipboard: ${link}${long}`);
    }
  } catch (e) {
    hint('No link: ' + String(e.message || e));
  }
});
// A kept best game's replay, from its packed form.
async function watchLinked(packed) {
  try {
    sessionStorage.setItem(kReplayKey, await openLink(linkedReplay(packed)));
  } catch (e) {
    hint(String(e.message || e));
    return;
  }
  location.reload();
}
async function watch(file) {
  try {
    const text = await readReplayFile(file);
    sessionStorage.setItem(kReplayKey, text);
  } catch (e) {
    hint(String(e.message || e));
    window.seawardReplayError = String(e.message || e);
    return;
  }
  // A fresh page plays the replay on a machine of its own.
  location.reload();
}
$('replay-file').addEventListener('change', (e) => {
  if (e.target.files[0]) watch(e.target.files[0]);
});
for (const id of ['watch', 'watch-result']) {
  $(id).addEventListener('click', (e) => {
    e.currentTarget.blur();
    $('replay-file').click();
  });
}
document.addEventListener('dragover', (e) => e.preventDefault());
document.addEventListener('drop', (e) => {
  e.preventDefault();
  const file = e.dataTransfer?.files?.[0];
  if (file) watch(file);
});

// --- The game waits for the browser (the pace, a pause, a yield) by two promises, jsSleep
// and jsYield. Where the browser can suspend WebAssembly (JSPI), they are made Suspending
// and main promising, so that the game's stack waits for them as it stands; elsewhere the
// seaward-asyncify build unwinds its stack itself, more slowly.
function instantiateWithJspi(info, receive) {
  const imports = info.a;
  for (const [name, f] of Object.entries(imports)) {
    if (f.name === 'jsSleep' || f.name === 'jsYield') imports[name] = new WebAssembly.Suspending(f);
  }
  WebAssembly.instantiateStreaming(fetch('seaward.wasm', { credentials: 'same-origin' }), info)
    .then(({ instance }) => {
      // Emscripten calls main by its short export name, which only its call of main says.
      const main = /\["asm"\]\["([^"]+)"\]/.exec(String(window.Module._main));
      if (!main || typeof instance.exports[main[1]] !== 'function') throw new Error('no main in seaward.wasm');
      const exports = Object.assign({}, instance.exports);
      exports[main[1]] = WebAssembly.promising(instance.exports[main[1]]);
      receive({ exports });
    })
    .catch((e) => fail('The game could not be loaded (' + (e.message || e) + '). Reload the page to start again.'));
  return {};
}

// A shared link plays only on the assets it was made on: the game waits until they are
// checked, and never starts on others.
function checkLinkAssets(Module) {
  const header = request.linked ? readHeader(replayText) : null;
  if (!header) return;
  Module.addRunDependency('seaward-link');
  assetDigests(Module.FS).then((here) => {
    for (const [name, key] of [['IMAGES.MVT', 'images'], ['MORVANTE.TXT', 'pictures']]) {
      if (here[key] !== header[key]) {
        fail(`This shared link was made on other assets: its ${name} has sha256 ${header[key]}, this ` +
          `page's ${here[key]}. The game it holds plays only on those; nothing was played.`);
        return;
      }
    }
    Module.removeRunDependency('seaward-link');
  }).catch((e) => fail('The link\'s assets could not be checked: ' + String(e.message || e)));
}

// --- Start: the key script (the test hook's, from this page's own site only, or the
// replay the player opened), then the game.
async function boot() {
  if (request.test) $('mode').textContent = 'TEST RUN: nothing of it is kept';
  if (request.replay) $('mode').textContent = 'REPLAY: nothing of it is kept';
  if (request.practice) {
    $('mode').textContent = 'PRACTICE: the ships never run out; Backspace, "back 5 s" or a two-finger ' +
      'tap goes back 5 seconds; Q ends it. Nothing of it is kept.';
  }
  $('mode').hidden = !request.test && !request.replay && !request.practice;
  $('rewind').hidden = !request.practice;
  if (linked !== null) {
    $('mode').textContent = 'REPLAY of a shared link: nothing of it is kept';
    replayText = await openLink(linked);
  }
  page.replayText = replayText;
  let keysText = replayText;
  if (request.keysUrl !== null) keysText = await fetchScript(request.keysUrl);
  window.Module = {
    preRun: [() => prepareFiles(window.Module.FS, keysText), () => checkLinkAssets(window.Module)],
    onRuntimeInitialized: () => {
      page.running = true;
      page.runStartMillis = performance.now();
    },
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    onAbort: (what) => fail('The game stopped: ' + what + '. Reload the page to start again.'),
  };
  const jspi = !window.seawardWithoutJspi && typeof WebAssembly.Suspending === 'function' &&
    typeof WebAssembly.promising === 'function';
  page.stacks = jspi ? 'jspi' : 'asyncify';
  if (jspi) window.Module.instantiateWasm = instantiateWithJspi;
  const script = document.createElement('script');
  script.src = jspi ? 'seaward.js' : 'seaward-asyncify.js';
  script.onerror = () => fail('The game could not be loaded. Check the connection and reload the page.');
  document.body.appendChild(script);
}
boot().catch((e) => fail(String(e.message || e)));

// Offline and as an installed app, the worker keeps the page's files. A worker of a new
// build takes over as soon as it has them; this page is still the old build until reloaded.
if ('serviceWorker' in navigator && window.isSecureContext) {
  const hadWorker = navigator.serviceWorker.controller !== null;
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    if (!hadWorker) return;
    notify('update', 'A new version is ready. Reload the page to play it' +
      (page.running && page.started ? ' (the game under way ends).' : '.'),
    [['reload', () => location.reload()]]);
  });
  navigator.serviceWorker.register('sw.js').catch((e) => console.warn('seaward: no offline copy:', e));
}
