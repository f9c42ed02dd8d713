// The browser build played in headless Chromium: the page loads and hands over to the game,
// the guide's first steps are tapped through, the device's motion tilts the field, a hidden
// page stores the game, a reload keeps the progress, a screenshot shows the game, and once
// installed the page plays offline. On a high-density screen the canvas holds the screen's own
// pixels and the game draws at that size, through rotations and ratio changes, and taps still land.
// Run by tests/web/run with ORBLING_SITE (the built page) and ORBLING_NODE_MODULES set.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const path = require("node:path");
const fs = require("node:fs");
const puppeteer = require(path.join(process.env.ORBLING_NODE_MODULES, "puppeteer-core"));
const {serveSite, launchBrowser, openGame, probe, tapDesign, waitForProbe, sleep} = require("./page-driver.cjs");

const site = process.env.ORBLING_SITE;
const shots = process.env.ORBLING_SHOTS || path.join(site, "..", "shots");

// The page's server and a fresh browser (a new player's storage), closed when test `t` ends;
// failWithLog rethrows an error with the page's last log lines.
async function openBrowser(t) {
  const server = await serveSite(site);
  const browser = await launchBrowser(puppeteer);
  t.after(async () => {
    await browser.close();
    server.close();
  });
  const page = await browser.newPage();
  const log = [];
  page.on("console", (message) => log.push(message.text()));
  page.on("pageerror", (error) => log.push("page error: " + error.message));
  const failWithLog = (error) => {
    throw new Error(error.message + "\n--- page log ---\n" + log.slice(-40).join("\n"));
  };
  return {server, page, failWithLog};
}

test("the browser build, played from a new player's first tap", async (t) => {
  const {server, page, failWithLog} = await openBrowser(t);

  await t.test("the loading page hands over to the game", async () => {
    await openGame(page, server.url).catch(failWithLog);
    const state = await waitForProbe(page, (s) => s.scene === "game", 60000).catch(failWithLog);
    assert.equal(state.guideDone, false, "a new player starts with the guide");
  });

  await t.test("the guide's first steps can be tapped through", async () => {
    for (let step = 1; step <= 4; ++step) {
      const state = await waitForProbe(page, (s) => s.guideStep === step && s.guideButton, 20000).catch(failWithLog);
      await sleep(1200);  // the step's bubble animates in before its button answers
      await tapDesign(page, state.guideButton[0], state.guideButton[1]);
    }
    const state = await waitForProbe(page, (s) => s.guideDone, 20000).catch(failWithLog);
    assert.equal(state.guideStep, 0);
    assert.ok(state.aliens.length >= 1, "the guide seeded an alien");
  });

  await t.test("the device's motion turns the gravity and the alien falls that way", async () => {
    // Lowering the right edge, then the left one; the field's middle is x = 360.
    for (const side of [{name: "right", ax: -9.81, sign: 1}, {name: "left", ax: 9.81, sign: -1}]) {
      await page.evaluate((ax) => {
        window.orblingMotion = setInterval(() => window.dispatchEvent(new DeviceMotionEvent("devicemotion",
          {accelerationIncludingGravity: {x: ax, y: 0, z: 0.5}, interval: 16})), 50);
      }, side.ax);
      const after = await waitForProbe(page, (s) => Math.sign(s.gravity[0]) === side.sign && s.aliens.length > 0 &&
        (s.aliens[0][0] - 360) * side.sign > 150, 15000).catch((error) => failWithLog(new Error(side.name + ": " + error.message)));
      await page.evaluate(() => clearInterval(window.orblingMotion));
      assert.equal(after.gravity[1], 0, "the gravity points sideways only");
    }
  });

  await t.test("the back key asks whether to leave, in the host's dialog, as on the desktop", async () => {
    await page.keyboard.press("Escape", {delay: 120});
    await waitForProbe(page, (s) => s.hostDialog === "leave", 10000).catch(failWithLog);
    fs.mkdirSync(shots, {recursive: true});
    await page.screenshot({path: path.join(shots, "browser-leave-dialog.png")});
    await page.keyboard.press("Escape", {delay: 120});
    const state = await waitForProbe(page, (s) => s.hostDialog === "", 10000).catch(failWithLog);
    assert.equal(state.scene, "game", "staying keeps the game running");
  });

  await t.test("a hidden page pauses the game and stores it in the browser", async () => {
    const stored = await page.evaluate(() => Module.orblingPersistCount);
    await page.evaluate(() => {
      Object.defineProperty(document, "hidden", {configurable: true, get: () => true});
      Object.defineProperty(document, "visibilityState", {configurable: true, get: () => "hidden"});
      document.dispatchEvent(new Event("visibilitychange"));
    });
    // The pause saves the game, and the save is copied to IndexedDB while the page is hidden.
    await page.waitForFunction((n) => Module.orblingPersistCount > n, {timeout: 10000}, stored).catch(failWithLog);
    await page.evaluate(() => {
      delete document.hidden;
      delete document.visibilityState;
      document.dispatchEvent(new Event("visibilitychange"));
    });
  });

  await t.test("a reload keeps the progress", async () => {
    const before = await probe(page);
    await page.reload();
    await openGame(page, server.url, {reload: true}).catch(failWithLog);
    const after = await waitForProbe(page, (s) => s.scene === "game", 60000).catch(failWithLog);
    assert.equal(after.guideDone, true, "the finished guide does not come back");
    assert.equal(after.guideStep, 0);
    assert.equal(after.aliens.length, before.aliens.length, "the field came back");
    assert.equal(after.coins, before.coins);
  });

  await t.test("a screenshot of the page shows the game", async () => {
    fs.mkdirSync(shots, {recursive: true});
    const file = path.join(shots, "browser-game.png");
    await page.screenshot({path: file});
    const picture = await page.evaluate(async (data) => {
      const image = new Image();
      image.src = "data:image/png;base64," + data;
      await image.decode();
      const canvas = new OffscreenCanvas(image.width, image.height);
      const context = canvas.getContext("2d");
      context.drawImage(image, 0, 0);
      const pixels = context.getImageData(0, 0, image.width, image.height).data;
      const colours = new Set();
      let dark = 0;
      for (let i = 0; i < pixels.length; i += 4 * 7) {
        colours.add((pixels[i] >> 3) << 10 | (pixels[i + 1] >> 3) << 5 | pixels[i + 2] >> 3);
        if (pixels[i] + pixels[i + 1] + pixels[i + 2] < 60) ++dark;
      }
      return {colours: colours.size, darkShare: dark / (pixels.length / 28)};
    }, fs.readFileSync(file).toString("base64"));
    assert.ok(picture.colours > 300, `the page shows ${picture.colours} colours: no game drawn (${file})`);
    assert.ok(picture.darkShare < 0.5, `the page is mostly black (${file})`);
  });

  await t.test("the installed page plays offline", async () => {
    const manifest = await page.evaluate(() => fetch("manifest.webmanifest").then((r) => r.json()));
    assert.ok(manifest.icons.some((icon) => icon.sizes === "512x512"), "the manifest names a large icon");
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.setOfflineMode(true);
    try {
      await page.reload();
      await openGame(page, server.url, {reload: true}).catch(failWithLog);
      const state = await waitForProbe(page, (s) => s.scene === "game", 60000).catch(failWithLog);
      assert.equal(state.guideDone, true, "offline, the stored game comes back too");
    } finally {
      await page.setOfflineMode(false);
    }
  });
});

test("on a high-density screen the game draws at the screen's pixels and taps still land", async (t) => {
  const {server, page, failWithLog} = await openBrowser(t);
  await openGame(page, server.url, {deviceScaleFactor: 2}).catch(failWithLog);
  // Each screen in turn: the canvas holds its CSS size times the ratio, the game's frame is the
  // canvas, and a tap at the guide's button (in CSS pixels) moves the guide on.
  const screens = [
    {name: "portrait at ratio 2", width: 405, height: 720, ratio: 2, pixels: [810, 1440]},
    {name: "rotated to landscape", width: 720, height: 405, ratio: 2, pixels: [1440, 810]},
    {name: "moved to a plain screen", width: 405, height: 720, ratio: 1, pixels: [405, 720]},
  ];
  for (const [index, screen] of screens.entries()) {
    await page.setViewport({width: screen.width, height: screen.height, deviceScaleFactor: screen.ratio});
    const step = index + 1;
    const state = await waitForProbe(page, (s) => s.guideStep === step && s.guideButton &&
      s.frameSize[0] === screen.pixels[0] && s.frameSize[1] === screen.pixels[1], 20000)
      .catch((error) => failWithLog(new Error(screen.name + ": " + error.message)));
    const canvas = await page.evaluate(() => {
      const box = Module.canvas.getBoundingClientRect();
      return {pixels: [Module.canvas.width, Module.canvas.height], css: [box.width, box.height]};
    });
    assert.deepEqual(canvas.css, [screen.width, screen.height], screen.name + ": the canvas keeps filling the page");
    assert.deepEqual(canvas.pixels, screen.pixels, screen.name + ": the canvas's pixels");
    if (index === 0) {
      fs.mkdirSync(shots, {recursive: true});
      await page.screenshot({path: path.join(shots, "browser-ratio-2.png")});
    }
    await sleep(1200);  // the step's bubble animates in before its button answers
    await tapDesign(page, state.guideButton[0], state.guideButton[1]);
    await waitForProbe(page, (s) => s.guideStep === step + 1, 20000)
      .catch((error) => failWithLog(new Error(screen.name + ": the tap missed: " + error.message)));
  }
});
