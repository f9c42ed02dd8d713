// Drives the built page in headless Chromium, for the browser tests and the benchmark: a
// static server for the page on 127.0.0.1, the browser, the tap to start, the game's probe
// (web/GameProbe.h) and taps at design points.
"use strict";
const http = require("node:http");
const fs = require("node:fs");
const path = require("node:path");

const types = {
  ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".data": "application/octet-stream",
  ".png": "image/png", ".webmanifest": "application/manifest+json", ".otf": "font/otf",
};

// Serves `site` on a free port of 127.0.0.1; resolves to the server, with its `url`.
function serveSite(site) {
  const root = path.resolve(site);
  const server = http.createServer((request, response) => {
    let name = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
    if (name.endsWith("/")) name += "index.html";
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(root + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    fs.readFile(file, (error, data) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, {"Content-Type": types[path.extname(file)] || "application/octet-stream"}).end(data);
    });
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => {
    server.url = `http://127.0.0.1:${server.address().port}/`;
    resolve(server);
  }));
}

function launchBrowser(puppeteer) {
  return puppeteer.launch({
    executablePath: process.env.ORBLING_CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args: ["--no-sandbox", "--enable-unsafe-swiftshader", "--use-angle=swiftshader", "--autoplay-policy=no-user-gesture-required",
           "--window-size=405,720"],
  });
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Opens the page (unless it was just reloaded) on a screen of `deviceScaleFactor` device pixels
// per CSS pixel, waits for the download and taps to start.
async function openGame(page, url, {reload = false, deviceScaleFactor = 1} = {}) {
  if (!reload) {
    await page.setViewport({width: 405, height: 720, deviceScaleFactor});
    await page.goto(url);
  }
  await page.waitForFunction("window.orblingReady === true", {timeout: 60000});
  await page.click("#start", {delay: 120});
  await page.waitForFunction("window.orblingRunning === true", {timeout: 30000});
}

function probe(page) {
  return page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._orbling_probe())));
}

async function waitForProbe(page, condition, timeout) {
  const end = Date.now() + timeout;
  let state;
  while (Date.now() < end) {
    state = await probe(page);
    if (condition(state)) return state;
    await sleep(100);
  }
  throw new Error("the game never reached the awaited state; last seen: " + JSON.stringify(state));
}

// A finger's tap at a design point (720 x 1280, y up): the game shows the design area whole,
// centred in the canvas; the tap is in CSS pixels, whatever the canvas holds. Press and release
// are apart by more than a frame.
async function tapDesign(page, x, y) {
  const box = await page.evaluate(() => {
    const r = Module.canvas.getBoundingClientRect();
    return {left: r.left, top: r.top, width: r.width, height: r.height};
  });
  const scale = Math.min(box.width / 720, box.height / 1280);
  const px = box.left + (box.width - 720 * scale) / 2 + x * scale;
  const py = box.top + (box.height - 1280 * scale) / 2 + (1280 - y) * scale;
  await page.mouse.click(px, py, {delay: 120});
}

module.exports = {serveSite, launchBrowser, openGame, probe, waitForProbe, tapDesign, sleep};
