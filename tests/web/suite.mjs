// A gamepad the page finds, whose buttons and stick a test moves through window.fakePad;
// runs in the page, before its own script or after.
export function fakePad() {
  const buttons = Array.from({ length: 17 }, () => ({ pressed: false }));
  window.fakePad = { connected: true, axes: [0, 0], buttons };
  navigator.getGamepads = () => [window.fakePad];
}
