#!/usr/bin/env node
// How long `make test` takes on two cores, and where their time goes: the committed tree (HEAD)
// cloned afresh, then `CI=true taskset -c CORES make test` in the clone, as the bound of
// bench/budgets.json is measured (makeTestSeconds, and the aim makeTestAimSeconds, on a quiet
// machine). It prints the wall time against both; the cores' busy share (near all of it means the
// suite is bound by processor time, and only less work makes it faster); and the processor time of
// every program that ran on the machine, by its name, sampled from /proc four times a second (so
// nothing else should be running). A process that starts and ends between two samples (a run of a
// test program, a shell) is not seen by name: its time is counted in the cores' busy time, as "in
// processes too short to be seen". And, since the machine's pace swings over a day (its slowest
// hours take half as long again as its fastest), what places a run among others: the time the host
// of the virtual machine took from the cores (steal), and the time a fixed piece of work takes on
// them before and after the run.
// Not part of `make bench`: it takes as long as `make test`.
// usage: bench/make-test.mjs [CORES]   (CORES as taskset takes them, 0,1 by default; the clone and
//        its log in a new folder of the system's temporary folder, which it names)
import { execFileSync, spawn } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { budgets } from './budgets.mjs';

const kBound = budgets.makeTestSeconds;
const kAim = budgets.makeTestAimSeconds;
const kSampleMs = 250;
const cores = process.argv[2] || '0,1';
if (process.argv.length > 3 || !/^[0-9][0-9,-]*$/.test(cores)) {
  console.error('usage: bench/make-test.mjs [CORES]   (as taskset -c takes them; 0,1 by default)');
  process.exit(2);
}
const coreList = cores.split(',').flatMap((part) => {
  const [a, b = a] = part.split('-').map(Number);
  return Array.from({ length: b - a + 1 }, (_, i) => a + i);
});

const tree = join(dirname(fileURLToPath(import.meta.url)), '..');
const work = mkdtempSync(join(tmpdir(), 'nibunhou-make-test-'));
const clone = join(work, 'nibunhou');
execFileSync('git', ['clone', '--quiet', '--no-hardlinks', tree, clone], { stdio: 'inherit' });
const head = execFileSync('git', ['-C', clone, 'log', '-1', '--format=%h %s'], { encoding: 'utf8' })
  .trim();

const hz = 100; // USER_HZ, the unit of /proc's times, on every Linux
// The measured cores' time so far, in seconds: busy (user, nice, system, irq and softirq), and
// stolen (taken by the host of a virtual machine while they had work to run).
function coreTimes() {
  let busy = 0;
  let stolen = 0;
  for (const line of readFileSync('/proc/stat', 'utf8').split('\n')) {
    const m = /^cpu(\d+) (.*)$/.exec(line);
    if (!m || !coreList.includes(Number(m[1]))) continue;
    const f = m[2].trim().split(/\s+/).map(Number);
    busy += f[0] + f[1] + f[2] + f[5] + f[6];
    stolen += f[7] || 0;
  }
  return { busy: busy / hz, stolen: stolen / hz };
}
// The machine's pace: the milliseconds a fixed piece of work takes on the first measured core
// (sorting a million doubles, five times, the median run), the same whatever the tree holds, so
// that runs of different trees at other hours compare. A rough reference: a run's own processor
// time has swung by more than this sort's for the same tree.
function pace() {
  const script = `const a = new Float64Array(1e6);
    const t = [];
    for (let r = 0; r < 5; r++) {
      let x = 12345;
      for (let i = 0; i < a.length; i++) a[i] = x = (x * 1103515245 + 12345) % 2147483648;
      const s = process.hrtime.bigint();
      a.sort();
      t.push(Number(process.hrtime.bigint() - s) / 1e6);
    }
    console.log(t.sort((p, q) => p - q)[2].toFixed(0));`;
  return Number(execFileSync('taskset', ['-c', String(coreList[0]), process.execPath, '-e', script],
    { encoding: 'utf8' }).trim());
}
// Every process now: pid -> [name, its processor time so far in ticks, its start].
function processes() {
  const seen = new Map();
  for (const pid of readdirSync('/proc')) {
    if (!/^\d+$/.test(pid)) continue;
    let stat;
    try {
      stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
    } catch {
      continue; // ended since the folder was read
    }
    const close = stat.lastIndexOf(')');
    const f = stat.slice(close + 2).split(' ');
    seen.set(pid, [stat.slice(stat.indexOf('(') + 1, close), Number(f[11]) + Number(f[12]), f[19]]);
  }
  return seen;
}

const byName = new Map();
// (A process of the last sample counts from there, one already running at the start from then;
// a new one, or a pid taken again, from its own start.)
let known = processes();
function sample() {
  const now = processes();
  for (const [pid, [name, ticks, start]] of now) {
    const was = known.get(pid);
    const added = was && was[2] === start ? ticks - was[1] : ticks;
    if (added > 0) byName.set(name, (byName.get(name) || 0) + added / hz);
  }
  known = now;
}

const log = join(work, 'make-test.log');
console.log(`make test on cores ${cores} of ${head} (a clone in ${clone}; its output in ${log})`);
const paceBefore = pace();
const atStart = coreTimes();
const started = Date.now();
const timer = setInterval(sample, kSampleMs);
const status = await new Promise((done) => {
  const make = spawn('sh', ['-c', `exec taskset -c "$0" make test >"$1" 2>&1 </dev/null`, cores, log],
    { cwd: clone, env: { ...process.env, CI: 'true' }, stdio: 'inherit' });
  make.on('exit', (code, signal) => done(signal ? 128 : code));
});
clearInterval(timer);
sample();
const wall = (Date.now() - started) / 1000;
const atEnd = coreTimes();
const spent = atEnd.busy - atStart.busy;
const stolen = atEnd.stolen - atStart.stolen;
const paceAfter = pace();

const f = (x) => x.toFixed(0);
const minutes = (s) => `${Math.floor(s / 60)} min ${f(s % 60)} s`;
console.log(`make test: ${status === 0 ? 'passed' : `failed (status ${status}; see the log)`}`);
console.log(`wall time ${f(wall)} s (${minutes(wall)}): ${wall <= kBound ? 'within' : 'over'} the ` +
  `bound of ${kBound} s, ${wall <= kAim ? 'within' : 'over'} the aim of ${kAim} s`);
console.log(`the ${coreList.length} cores busy ${f(100 * spent / (wall * coreList.length))}% of ` +
  `the time: ${f(spent)} s of processor time`);
console.log(`the host took ${f(stolen)} s from the cores (steal); the pace of the machine, a ` +
  `fixed sort on core ${coreList[0]}: ${paceBefore} ms before the run, ${paceAfter} ms after ` +
  '(lower is faster)');
const named = [...byName.entries()].sort((a, b) => b[1] - a[1]);
const seenTotal = named.reduce((s, [, t]) => s + t, 0);
console.log('processor time by program (s):');
for (const [name, t] of named.filter(([, t]) => t >= 1)) {
  console.log(`  ${t.toFixed(1).padStart(7)}  ${name}`);
}
console.log(`  ${Math.max(0, spent - seenTotal).toFixed(1).padStart(7)}  in processes too short to be ` +
  'seen, and the rest of the machine on those cores');
process.exit(status === 0 ? 0 : 1);
