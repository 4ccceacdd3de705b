// The game's seven keys as the player binds them in the page, kept beside the page's other
// settings under the window's names ([keys] left right up down stop fire give-up). A binding
// only chooses which key types the character the game reads.
export const kGameKeyActions = [
  { name: 'left', ch: '4', key: '4', says: 'sail left' },
  { name: 'right', ch: '6', key: '6', says: 'sail right' },
  { name: 'up', ch: '8', key: '8', says: 'up' },
  { name: 'down', ch: '2', key: '2', says: 'down' },
  { name: 'stop', ch: 'S', key: 'S', says: 'stop / restart the ship' },
  { name: 'fire', ch: ' ', key: 'Space', says: 'fire a torpedo' },
  { name: 'give-up', ch: 'Q', key: 'Q', says: 'give up the game' },
];
// Keys the page keeps for itself; the arrows always steer.
const kPageKeyNames = { F: 'full screen', M: 'sound', H: 'help', '?': 'help', F1: 'help', P: 'pause',
  Escape: 'pause', Pause: 'pause', Backspace: 'going back in practice', Enter: 'answering',
  ArrowLeft: 'steering', ArrowRight: 'steering', ArrowUp: 'steering', ArrowDown: 'steering' };

// The window's name of a key the browser reports: letters as capitals, the space as Space.
export function keyName(key) {
  if (key === ' ') return 'Space';
  return key.length === 1 ? key.toUpperCase() : key;
}

export function makeBindings(store) {
  const bound = {};
  for (const a of kGameKeyActions) {
    const kept = store.get(`key.${a.name}`);
    bound[a.name] = kept && kept.length < 20 ? kept : a.key;
  }
  const b = {
    key: (name) => bound[name],
    // Why the key can't be the action's, or null.
    clash(name, key) {
      if (kPageKeyNames[key]) return `${key} is the page's ${kPageKeyNames[key]} key`;
      const other = kGameKeyActions.find((a) => a.name !== name && bound[a.name] === key);
      return other ? `${key} is the key of ${other.name}` : null;
    },
    // A refused binding keeps the old key and says why.
    bind(name, key) {
      const why = b.clash(name, key);
      if (why) return `${why}; ${name} stays on ${bound[name]}`;
      bound[name] = key;
      store.set(`key.${name}`, key);
      return null;
    },
    defaults() {
      for (const a of kGameKeyActions) {
        bound[a.name] = a.key;
        store.set(`key.${a.name}`, a.key);
      }
    },
    // What a key press types for the game: its action's character when it is bound away
    // from the default, nothing for an action's default key bound elsewhere, else the key's
    // own text (so the defaults play as they always did).
    typed(key) {
      const name = keyName(key);
      const a = kGameKeyActions.find((x) => bound[x.name] === name && x.key !== name);
      if (a) return a.ch;
      if (kGameKeyActions.some((x) => x.key === name && bound[x.name] !== name)) return null;
      return key.length === 1 ? key : null;
    },
  };
  return b;
}
