// The web page in headless Chromium (Debian's), driven through puppeteer-core, served on
// 127.0.0.1. One case a run (its name the first argument); every case fails on a console error
// or an uncaught exception in the page.
//   node browser_test.mjs CASE --site DIR --modules DIR [--game BINARY] [--shots DIR]
// Cases:
//   start          the splash, then the welcome scene of a new player; time to the first frame
//   autoplay       song 0 played by the bot to the result screen: the report has the members of
//                  a headless desktop run, and its "play" and "results" equal that run's; a
//                  reload finds the profile that run saved
//   input          a key, a click and a touch each start a note, with the audio context running
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';
import { serve } from '../../scripts/web/serve.mjs';

const argv = process.argv.slice(2);
const which = argv[0];
const opt = (name) => {
  const i = argv.indexOf(name);
  return i > 0 ? argv[i + 1] : undefined;
};
const site = opt('--site');
const modules = opt('--modules');
const shots = opt('--shots');

function fail(message) {
  console.error('FAIL: ' + message);
  process.exitCode = 1;
  throw new Error(message);
}
function check(condition, message) {
  if (!condition) fail(message);
}
function sameJson(a, b) {
  return JSON.stringify(a) === JSON.stringify(b);
}

const chromiumPath = ['/usr/lib/chromium/chromium', '/usr/bin/chromium'].find((p) => fs.existsSync(p));

async function withBrowser(body) {
  check(site && fs.existsSync(path.join(site, 'index.html')), `no web page in ${site} (scripts/web/build makes it)`);
  check(chromiumPath, 'no chromium (scripts/install-deps --web installs it)');
  const puppeteer = createRequire(path.join(path.resolve(modules), 'x.js'))('puppeteer-core');
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'pellaro-chromium-'));
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // root has no sandbox
  const { server, url } = await serve(site);
  const browser = await puppeteer.launch({ executablePath: chromiumPath, headless: true, args,
    defaultViewport: { width: 540, height: 960 }, protocolTimeout: 600000 });
  const errors = [];
  const open = async (query = '') => {
    const page = await browser.newPage();
    page.on('console', (m) => {
      if (m.type() === 'error') errors.push(m.text());
    });
    page.on('pageerror', (e) => errors.push(String(e)));
    await page.goto(url + query, { waitUntil: 'load' });
    return page;
  };
  try {
    await body(open);
    check(errors.length === 0, 'console errors:\n' + errors.join('\n'));
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

// Polls the page until fn (run in the page) gives a truthy value; the browser draws with its
// software GL here, so the waits are long and wait on what the page reports, not on the clock.
async function until(page, fn, what, seconds = 120, arg) {
  try {
    await page.waitForFunction(fn, { timeout: seconds * 1000, polling: 100 }, arg);
  } catch (e) {
    const state = await page.evaluate(() => JSON.stringify({ scenes: pellaro.scenes,
      notes: pellaro.notesPlayed, ended: pellaro.ended, exit: pellaro.exitCode }));
    fail(`${what}: not within ${seconds} s (${state})`);
  }
}

async function shot(page, name) {
  if (!shots) return;
  fs.mkdirSync(shots, { recursive: true });
  await page.screenshot({ path: path.join(shots, name) });
}

const cases = {
  async start() {
    await withBrowser(async (open) => {
      const page = await open();
      await until(page, () => pellaro.scenes.includes('SplashScene'), 'the splash scene');
      await shot(page, 'web-splash.png');
      const first = await page.evaluate(() => pellaro.firstFrameMs);
      console.log(`first frame at ${Math.round(first)} ms after navigation`);
      await page.click('#start');
      await until(page, () => pellaro.scenes.includes('WelcomeScene'), 'the welcome scene');
      const scenes = await page.evaluate(() => pellaro.scenes);
      check(scenes.indexOf('SplashScene') < scenes.indexOf('WelcomeScene'), `splash before welcome: ${scenes}`);
      check(await page.$eval('#start', (e) => getComputedStyle(e).display === 'none'), 'the tap screen went');
      await new Promise((r) => setTimeout(r, 1500));
      await shot(page, 'web-welcome.png');
      // A wide window: the picture keeps its aspect, letterboxed in the middle.
      await page.setViewport({ width: 960, height: 600 });
      await new Promise((r) => setTimeout(r, 1500));
      await shot(page, 'web-wide.png');
    });
  },

  async autoplay() {
    const game = opt('--game');
    check(game && fs.existsSync(game), `no desktop game binary ${game}`);
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'pellaro-web-'));
    const reportFile = path.join(dir, 'report.json');
    const run = spawnSync(game, ['--headless', '--song', '0', '--autoplay', '--seed', '7',
      '--data-dir', path.join(dir, 'data'), '--report', reportFile], { encoding: 'utf8' });
    check(run.status === 0, `the headless run failed: ${run.stderr}`);
    const desktop = JSON.parse(fs.readFileSync(reportFile, 'utf8'));
    fs.rmSync(dir, { recursive: true, force: true });

    await withBrowser(async (open) => {
      const t0 = Date.now();
      const page = await open('?song=0&autoplay=1&seed=7&fast=1');
      await until(page, () => pellaro.ended, 'the end of the autoplay run', 400);
      console.log(`the autoplay run took ${((Date.now() - t0) / 1000).toFixed(1)} s`);
      const web = await page.evaluate(() => ({ code: pellaro.exitCode, report: pellaro.report }));
      check(web.code === 0, `exit code ${web.code}`);
      const scenes = web.report.scenes;
      check(scenes[scenes.length - 1] === 'ResultScene', `ends on the result screen: ${scenes}`);
      check(sameJson(Object.keys(web.report).sort(), Object.keys(desktop).sort()),
        `report members ${Object.keys(web.report)} vs ${Object.keys(desktop)}`);
      for (const member of ['play', 'results']) {
        check(sameJson(web.report[member], desktop[member]),
          `"${member}": ${JSON.stringify(web.report[member])} vs ${JSON.stringify(desktop[member])}`);
      }
      // The save is in IndexedDB once the page says no copy is pending.
      await until(page, () => pellaro.savesPending === 0, 'the save copied to IndexedDB', 30);
      await page.close();

      const again = await open('?script=profile-check.txt');
      await until(again, () => pellaro.ended, 'the run after the reload', 120);
      const profile = await again.evaluate(() => pellaro.report.profile);
      check(profile.loaded === true, 'the profile was read at start-up');
      const song0 = (profile.songs || []).find((s) => s.id === 0);
      check(song0 && song0.star === web.report.play.stars && song0.point === web.report.play.score,
        `song 0 as saved: ${JSON.stringify(song0)} (played: ${JSON.stringify(web.report.play)})`);
      check(profile.coin === web.report.profile.coin, `coins ${profile.coin} vs ${web.report.profile.coin}`);
    });
  },

  async input() {
    await withBrowser(async (open) => {
      // The lanes' points at the hit line, in page pixels (the viewport is the game's size).
      const lanes = [0, 1, 2, 3].map((i) => ({ x: Math.round((i + 0.5) * 540 / 4), y: Math.round(960 * 0.7 - 10) }));
      const keys = ['d', 'f', 'j', 'k'];
      for (const how of ['key', 'click', 'touch']) {
        const page = await open('?song=0');
        if (how === 'touch') await page.setViewport({ width: 540, height: 960, hasTouch: true });
        await page.click('#start');
        await until(page, () => pellaro.scenes.includes('PlayScene'), 'the play scene');
        await new Promise((r) => setTimeout(r, 1500));
        check(await page.evaluate(() => pellaro.notesPlayed) === 0, 'no note before the first tap');
        // The first tile waits in one lane: each lane in turn until a note starts.
        for (let i = 0; i < 4; i++) {
          if (how === 'key') await page.keyboard.press(keys[i]);
          else if (how === 'click') await page.mouse.click(lanes[i].x, lanes[i].y);
          else await page.touchscreen.tap(lanes[i].x, lanes[i].y);
          try {
            await page.waitForFunction(() => pellaro.notesPlayed > 0, { timeout: 1500, polling: 50 });
            break;
          } catch {}
        }
        check(await page.evaluate(() => pellaro.notesPlayed) > 0, `a ${how} started a note`);
        const state = await page.evaluate(() => pellaro.audioState());
        check(state === 'running', `the audio context after a ${how}: ${state}`);
        if (how === 'key') await shot(page, 'web-play.png');
        await page.close();
      }
    });
  },
};

if (!cases[which]) {
  console.error(`unknown case ${which}; cases: ${Object.keys(cases).join(', ')}`);
  process.exit(2);
}
try {
  await cases[which]();
  console.log(`web ${which}: passed`);
} catch (e) {
  if (!process.exitCode) console.error(e);
  process.exitCode = 1;
}
