// What a browser test file sets up: the page served and one headless Chromium, from before
// its first test to after its last; and a gamepad the page finds, whose buttons and stick
// a test moves through window.fakePad.
import { before, after } from 'node:test';
import { launch, serve } from './harness.mjs';

export function withBrowser(extra = []) {
  const it = {};
  before(async () => {
    it.server = await serve(extra);
    it.chromium = await launch();
  });
  after(async () => {
    await it.chromium?.close();
    await it.server?.close();
  });
  return it;
}

// Runs in the page, before its own script or after.
export function fakePad() {
  const buttons = Array.from({ length: 17 }, () => ({ pressed: false }));
  window.fakePad = { connected: true, axes: [0, 0], buttons };
  navigator.getGamepads = () => [window.fakePad];
}
