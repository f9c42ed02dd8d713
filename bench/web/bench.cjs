// The browser half of bench/web-bench: plays the page in headless Chromium on a full field
// (the save file SAVE) with frames as fast as the browser runs them, and prints frames per
// second and the time each frame spends in the game, as JSON.
// Environment: ORBLING_SITE, ORBLING_NODE_MODULES, ORBLING_SAVE, ORBLING_SECONDS.
"use strict";
const fs = require("node:fs");
const path = require("node:path");
const puppeteer = require(path.join(process.env.ORBLING_NODE_MODULES, "puppeteer-core"));
const {serveSite, probe, waitForProbe, sleep} = require("../../tests/web/page-driver.cjs");

async function main() {
  const seconds = Number(process.env.ORBLING_SECONDS || 10);
  const save = fs.readFileSync(process.env.ORBLING_SAVE).toString("base64");
  const server = await serveSite(process.env.ORBLING_SITE);
  const browser = await puppeteer.launch({
    executablePath: process.env.ORBLING_CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args: ["--no-sandbox", "--enable-unsafe-swiftshader", "--use-angle=swiftshader",
           "--disable-frame-rate-limit", "--disable-gpu-vsync", "--window-size=720,1280"],
  });
  try {
    const page = await browser.newPage();
    // The native run draws 720 x 1280 pixels; so does the page.
    await page.setViewport({width: 720, height: 1280});
    await page.goto(server.url + "?uncapped");
    await page.waitForFunction("window.orblingReady === true", {timeout: 60000});
    await page.evaluate((data) => {
      const bytes = Uint8Array.from(atob(data), (c) => c.charCodeAt(0));
      Module.FS.writeFile("/save/_0", bytes);
    }, save);
    await page.click("#start", {delay: 120});
    await waitForProbe(page, (s) => s.scene === "game" && s.aliens.length >= 20, 60000);
    await sleep(3000);
    const first = await probe(page);
    const start = Date.now();
    await sleep(seconds * 1000);
    const last = await probe(page);
    const elapsed = (Date.now() - start) / 1000;
    const frames = last.frames - first.frames;
    console.log(JSON.stringify({
      aliens: last.aliens.length,
      fps: frames / elapsed,
      frameMs: 1000 * elapsed / frames,
      gameMsPerFrame: 1000 * (last.workSeconds - first.workSeconds) / frames,
    }));
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
