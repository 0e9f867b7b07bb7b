// The JavaScript checks scripts/test runs (tools/jslint/check): eslint's recommended rules,
// which catch faults (an undefined name, a variable never used, unreachable code, a key given
// twice, a comparison that is always false), and no rules of layout: the formatting stays as
// written. Each file is checked for the place it runs in.
import js from '@eslint/js';
import globals from 'globals';

export default [
  js.configs.recommended,
  {
    languageOptions: { ecmaVersion: 2022, sourceType: 'script' },
    linterOptions: { reportUnusedDisableDirectives: 'error' },
    rules: {
      // A name made and never read; a callback's parameters are the caller's to give.
      'no-unused-vars': ['error', { args: 'none', caughtErrors: 'none' }],
      // A top-level name of one script is every other script's on the page.
      'no-implicit-globals': 'error',
      'no-shadow-restricted-names': 'error',
    },
  },
  {
    // The page's scripts, in a browser beside the game's own script.
    files: ['hosts/web/*.js'],
    ignores: ['hosts/web/sdl_js_deps.js'],
    languageOptions: { globals: { ...globals.browser, Module: 'writable' } },
  },
  {
    // Libraries emscripten links into the game's script: its own names are in scope there.
    files: ['hosts/web/sdl_js_deps.js', 'engine/web/*.js'],
    languageOptions: {
      globals: { ...globals.browser, mergeInto: 'readonly', LibraryManager: 'readonly',
                 Module: 'readonly' },
    },
  },
  {
    files: ['tests/web/*.js', 'tests/match/*.js'],
    languageOptions: { sourceType: 'commonjs', globals: globals.node },
  },
  { files: ['tools/jslint/*.mjs'], languageOptions: { globals: globals.node } },
  { files: ['tools/jslint/*.mjs'], languageOptions: { sourceType: 'module' } },
];
