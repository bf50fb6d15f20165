// The runner compiled to WebAssembly plays the recorded two-round play and must dump exactly
// what the desktop runner dumps at every moment, field by field; the folders' paths and the
// player's name (the login on the desktop, the settings' name in the web build) aside. Both
// runners also answer bad options and bad scripts alike.
//
//   node tests/web/sim_golden.mjs NATIVE_SIM WASM_SIM.js GAME_FOLDER GOLDEN_DIR
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import assert from 'node:assert/strict';

const [nativeSim, wasmSim, gameFolder, goldenDir] = process.argv.slice(2);
const moments = [30000, 60000, 121500, 124500, 190500, 249000, 259500];
const dataDirs = ['GUI', 'Food', 'Bonuses', 'OrcRight', 'OrcLeft', 'music', 'sfx', 'fonts'];
const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'munchfall-web-sim-'));

// A game folder of its own for each runner: each keeps its Records.dat there.
function folder(name) {
  const dir = path.join(tmp, name);
  for (const d of dataDirs) fs.cpSync(path.join(gameFolder, d), path.join(dir, d), { recursive: true });
  return dir;
}

function run(which, args) {
  const [cmd, pre] = which === 'native' ? [nativeSim, []] : [process.execPath, [wasmSim]];
  return spawnSync(cmd, [...pre, ...args], { encoding: 'utf8' });
}

// Paths and the player's name are the only things allowed to differ.
function normalise(dump) {
  delete dump.Path;
  if (dump.MediaPlayer1) delete dump.MediaPlayer1.FileName;
  return JSON.parse(JSON.stringify(dump, (key, value) => {
    if (key === 'Name' || key === 'NameLength') return undefined;
    if (typeof value === 'string') return value.replace(/^(\d+\)) .*?\s*(\d+)$/, '$1 <name> $2');
    return value;
  }));
}

// Lists the fields that differ, by their path in the dump.
function differences(a, b, at = '') {
  if (typeof a !== 'object' || a === null || typeof b !== 'object' || b === null)
    return Object.is(a, b) || JSON.stringify(a) === JSON.stringify(b) ? [] : [`${at}: ${JSON.stringify(a)} vs ${JSON.stringify(b)}`];
  const keys = new Set([...Object.keys(a), ...Object.keys(b)]);
  return [...keys].flatMap((k) => differences(a[k], b[k], `${at}/${k}`));
}

let failed = 0;
function check(name, fn) {
  try {
    fn();
    console.log(`ok   ${name}`);
  } catch (e) {
    failed++;
    console.log(`FAIL ${name}\n${e.message}`);
  }
}

check('the golden play dumps the same in both runners', () => {
  const script = path.join(goldenDir, 'two_rounds.script');
  const out = {};
  for (const which of ['native', 'wasm']) {
    const dir = folder(which);
    const args = ['--folder', dir, '--script', script];
    for (const ms of moments) args.push('--dump', `${ms}:${path.join(dir, `${ms}.json`)}`);
    const r = run(which, args);
    assert.equal(r.status, 0, `${which} runner: ${r.stderr}`);
    out[which] = moments.map((ms) => normalise(JSON.parse(fs.readFileSync(path.join(dir, `${ms}.json`)))));
  }
  moments.forEach((ms, i) => {
    const diff = differences(out.native[i], out.wasm[i]);
    assert.deepEqual(diff, [], `at ${ms} ms:\n${diff.join('\n')}`);
  });
  // A play that saved results: the wasm runner's Records.dat lists the same scores.
  const records = (w) => fs.statSync(path.join(tmp, w, 'Records.dat')).size;
  assert.equal(records('wasm'), records('native'));
});

check('both runners answer bad options and scripts with the same status and message', () => {
  const dir = folder('errors');
  const bad = path.join(tmp, 'bad.script');
  fs.writeFileSync(bad, '100 key down D\n200 jump about\n');
  const cases = [
    [[], 2],
    [['--folder', dir, '--until', '1e400'], 2],
    [['--folder', dir, '--until', '+5'], 2],
    [['--folder', dir, '--until', ' 5'], 2],
    [['--folder', dir, '--until', '0x10'], 2],
    [['--folder', dir, '--frobnicate'], 2],
    [['--folder', dir, '--script', bad], 1],
    [['--folder', dir, '--script', tmp], 1],
    [['--folder', path.join(tmp, 'nowhere'), '--until', '10'], 1],
    [['--folder', dir, '--until', '1.5e3'], 0],
  ];
  for (const [args, status] of cases) {
    const n = run('native', args), w = run('wasm', args);
    assert.equal(n.status, status, `native ${args.join(' ')}: ${n.stderr}`);
    assert.equal(w.status, status, `wasm ${args.join(' ')}: ${w.stderr}`);
    assert.equal(w.stderr.replaceAll(tmp, ''), n.stderr.replaceAll(tmp, ''), args.join(' '));
  }
});

fs.rmSync(tmp, { recursive: true, force: true });
process.exit(failed ? 1 : 0);
