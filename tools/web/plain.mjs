// The `--plain NAME=PATH` options of offline.mjs and compress.mjs: for a file of the build kept in a
// form of its own (the packed code), the plain form it was made from. Returns name -> path, or null
// when an option is malformed.
export function readPlainForms(options) {
  const forms = {};
  for (let i = 0; i < options.length; i += 2) {
    const match = options[i] === '--plain' && /^([^=/]+)=(.+)$/.exec(options[i + 1] ?? '');
    if (!match) return null;
    forms[match[1]] = match[2];
  }
  return forms;
}
