// The player's controls in every state of the page: the start card, the demo, the game,
// a pause, the help and the result screen, from the keyboard, a gamepad and the touch pad.
// Characters go to the game's type-ahead buffer as typed (lower case too: the game itself
// ignores it); the arrow keys steer as 4, 6, 8 and 2.
const kArrows = { ArrowLeft: '4', ArrowRight: '6', ArrowUp: '8', ArrowDown: '2' };
// The page's own keys, none of them the game's.
const kPageKeys = { f: 'fullscreen', F: 'fullscreen', m: 'mute', M: 'mute', h: 'help', H: 'help',
  '?': 'help', F1: 'help' };
// Giving up the game from the touch pad takes a held Q, so a slip of the thumb from S does
// not end it.
export const kHoldQMillis = 800;
const kInput = { keys: 0, pad: 1, touch: 2 };

export function makeInput(page, actions) {
  const $ = (id) => document.getElementById(id);
  const input = { kind: kInput.keys };
  const used = (kind) => {
    input.kind = kInput[kind];
    page.touched();
  };

  window.addEventListener('keydown', (e) => {
    if (e.ctrlKey || e.metaKey || e.altKey) return;
    used('keys');
    if (page.inForm()) return; // the result screen's field and buttons take the keys
    if (page.choosingKey()) {
      e.preventDefault();
      if (!e.repeat) actions.chooseKey(e.key);
      return;
    }
    if (page.keysShown()) {
      if (e.key === 'Escape') actions.keysPanel(false);
      return;
    }
    const ch = kArrows[e.key] || page.bindings.typed(e.key);
    const pauseKey = e.key === 'Escape' || e.key === 'Pause' || e.key === 'p' || e.key === 'P';
    const pageKey = kPageKeys[e.key];
    if (ch || pauseKey || pageKey) e.preventDefault();
    if (e.repeat) {
      if (ch && !pageKey && page.playing()) actions.typed(ch);
      return;
    }
    if (page.helpShown()) {
      actions.help(false);
      return;
    }
    if (pageKey) {
      actions[pageKey]();
      return;
    }
    if (actions.answer()) return;
    if (pauseKey) {
      actions.pause();
      return;
    }
    if (ch && ch >= ' ' && ch <= '~') actions.typed(ch);
  });

  $('view').addEventListener('pointerdown', (e) => {
    used(e.pointerType === 'touch' ? 'touch' : 'keys');
    if (page.helpShown()) actions.help(false);
    else actions.answer();
  });

  // The window losing focus pauses the game and getting it back goes on, as the window
  // build does; a hidden tab pauses until the player answers.
  window.addEventListener('blur', () => actions.pause('focus'));
  window.addEventListener('focus', () => actions.resume('focus'));
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) actions.pause('hidden');
  });

  // The on-screen pad; a held button repeats like a held key.
  const pad = $('pad');
  function showPad() {
    pad.hidden = false;
    document.body.classList.add('touch');
    page.fitView();
  }
  if (window.matchMedia && window.matchMedia('(pointer: coarse)').matches) {
    input.kind = kInput.touch;
    showPad();
  }
  window.addEventListener('touchstart', () => {
    used('touch');
    showPad();
  }, { passive: true });
  for (const button of pad.querySelectorAll('button')) {
    let timer = null;
    const stop = () => {
      clearTimeout(timer);
      timer = null;
      button.classList.remove('active', 'holding');
    };
    button.addEventListener('pointerdown', (e) => {
      e.preventDefault();
      used('touch');
      if (page.helpShown()) {
        actions.help(false);
        return;
      }
      const key = button.dataset.key;
      if (key === 'pause') {
        if (!actions.answer()) actions.pause();
        return;
      }
      if (actions.answer()) return;
      if (key === 'Q') {
        // Held long enough, it gives up the game; let go sooner, it only says so.
        button.classList.add('holding');
        // Held to the end, it is meant: it waits for the keyboard if the game holds it off.
        timer = setTimeout(() => {
          button.classList.remove('holding');
          actions.typed('Q', true);
        }, page.holdQMillis);
        return;
      }
      button.classList.add('active');
      actions.typed(key);
      const again = (delay) => {
        timer = setTimeout(() => {
          actions.typed(key);
          again(100);
        }, delay);
      };
      again(400);
    });
    for (const type of ['pointerup', 'pointercancel', 'pointerleave']) {
      button.addEventListener(type, () => {
        if (button.dataset.key === 'Q' && timer !== null && button.classList.contains('holding')) {
          actions.hint('Hold Q to give up the game.');
        }
        stop();
      });
    }
    button.addEventListener('contextmenu', (e) => e.preventDefault());
  }

  // The gamepad steers as the joystick: the left stick (or the d-pad) gives the game port's
  // readings, 0 to 200 and 100 at rest; A fires, B stops and restarts, Start pauses. Out of
  // the game any button answers: the start card, the demo, a pause, the result screen.
  const gamepad = { x: 100, y: 100, down: [], polledAt: 0 };
  function axisReading(v) {
    return Math.round(((Math.max(-1, Math.min(1, v || 0)) + 1) / 2) * 200);
  }
  function poll() {
    gamepad.polledAt = performance.now();
    if (!navigator.getGamepads) return;
    const pads = Array.from(navigator.getGamepads()).filter((p) => p && p.connected);
    if (pads.length === 0) return;
    const p = pads[0];
    const pressed = (i) => !!(p.buttons[i] && p.buttons[i].pressed);
    let x = axisReading(p.axes[0]);
    let y = axisReading(p.axes[1]);
    if (pressed(14) !== pressed(15)) x = pressed(14) ? 0 : 200;
    if (pressed(12) !== pressed(13)) y = pressed(12) ? 0 : 200;
    if (x !== gamepad.x || y !== gamepad.y) {
      gamepad.x = x;
      gamepad.y = y;
      used('pad');
      if (page.playing()) page.queue.push({ kind: 2, a: x, b: y });
    }
    for (let i = 0; i < p.buttons.length; ++i) {
      const down = pressed(i);
      if (down && !gamepad.down[i]) padButton(i);
      gamepad.down[i] = down;
    }
  }
  function padButton(i) {
    used('pad');
    if (page.helpShown()) {
      actions.help(false);
      return;
    }
    if (page.resultShown()) {
      if (i === 0 || i === 9) actions.playAgain();
      return;
    }
    if (actions.answer()) return;
    if (i === 9) actions.pause();
    else if (i === 0 || i === 1) page.queue.push({ kind: 3, a: i === 0 ? 0 : 4 });
  }
  // Read between the game's wakes too, so a pad works while the game waits.
  const frame = () => {
    if (performance.now() - gamepad.polledAt > 8) poll();
    requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
  window.addEventListener('gamepadconnected', () => used('pad'));

  input.pollSoon = () => {
    if (performance.now() - gamepad.polledAt > 8) poll();
  };
  return input;
}
