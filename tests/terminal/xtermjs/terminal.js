#!/usr/bin/env node
// SPDX-License-Identifier: MIT
// xterm.js (the terminal of VS Code and JupyterLab) in Debian's Chromium, headless, for the
// terminal tests.
//
//     node terminal.js COLUMNS ROWS COMMAND [ARGUMENT...]
//
// Serves a page holding an xterm.js terminal (its default renderer, the DOM one, and its default
// colours) on localhost, opens it in /usr/bin/chromium (headless, a fresh profile, nothing
// fetched but from localhost) and runs COMMAND on a pseudo-terminal (node-pty) whose output goes
// to the page over a WebSocket and whose input is what xterm.js sends back: the keys typed into
// it and its answers to questions. Ends, with COMMAND's exit status, when COMMAND ends.
//
// COMMAND gets TERMINAL_PAGE_PORT, a localhost port that takes requests a line each and answers
// each with a line, in turn, for as long as the connection stays open:
//   pixel      the colour the page shows in the middle of the terminal, as rgb:rr/gg/bb (the
//              most common one in a box there, from a screenshot)
//   key KEY    KEY typed into the terminal through the browser's keyboard (Playwright's names:
//              "Control+c"); answers "done"
'use strict';

const childProcess = require('child_process');
const fs = require('fs');
const http = require('http');
const net = require('net');
const os = require('os');
const path = require('path');
const pty = require('node-pty');
const { WebSocketServer } = require('ws');
const { chromium } = require('playwright-core');

const CHROMIUM = '/usr/bin/chromium';
const BOX = 40; // the side of the box sampled for "pixel", in CSS pixels
const XTERM = path.dirname(require.resolve('@xterm/xterm/package.json'));

const PAGE = `<!DOCTYPE html>
<html><head><meta charset="utf-8"><link rel="stylesheet" href="/xterm.css">
<style>html, body { margin: 0; background: #808080; }</style></head>
<body><div id="terminal"></div><script src="/xterm.js"></script><script>
const params = new URLSearchParams(location.search);
const term = new Terminal({ cols: Number(params.get('cols')), rows: Number(params.get('rows')) });
term.open(document.getElementById('terminal'));
term.focus();
const socket = new WebSocket('ws://' + location.host + '/pty');
socket.onmessage = (message) => term.write(message.data);
term.onData((data) => socket.send(data));
</script></body></html>`;

// The page, xterm.js's script and style sheet, and the WebSocket the pseudo-terminal talks on.
function serve(onSocket) {
  const files = {
    '/xterm.js': ['text/javascript', path.join(XTERM, 'lib', 'xterm.js')],
    '/xterm.css': ['text/css', path.join(XTERM, 'css', 'xterm.css')],
  };
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://localhost');
    if (url.pathname === '/') {
      response.writeHead(200, { 'Content-Type': 'text/html' });
      response.end(PAGE);
    } else if (files[url.pathname]) {
      const [type, file] = files[url.pathname];
      response.writeHead(200, { 'Content-Type': type });
      fs.createReadStream(file).pipe(response);
    } else {
      response.writeHead(404);
      response.end();
    }
  });
  new WebSocketServer({ server, path: '/pty' }).on('connection', onSocket);
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Chromium with the DevTools protocol on a localhost port, and a promise that resolves once it
// and every helper process it started have ended: they share its standard error, a pipe that
// closes with the last of them.
function startChromium(profile) {
  const browser = childProcess.spawn(CHROMIUM, [
    '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    `--user-data-dir=${profile}`, '--remote-debugging-address=127.0.0.1',
    '--remote-debugging-port=0', '--window-size=1280,1024', 'about:blank',
  ], { stdio: ['ignore', 'ignore', 'pipe'] });
  const closed = new Promise((resolve) => browser.on('close', resolve));
  return { browser, closed };
}

// The DevTools protocol's address, once Chromium has said it on its standard error.
function devToolsAddress(browser) {
  return new Promise((resolve, reject) => {
    let said = '';
    browser.stderr.on('data', (chunk) => {
      said += chunk;
      const address = /DevTools listening on (ws:\/\/\S+)/.exec(said);
      if (address) resolve(address[1]);
    });
    browser.on('exit', (code) => reject(new Error(`chromium ended (${code}): ${said}`)));
  });
}

// A sampler of the colour most common in a box in the middle of the terminal: a screenshot of
// the box (straight from the DevTools protocol, the quickest way) decoded by the page itself.
async function pixelSampler(page) {
  const box = await page.locator('#terminal .xterm-screen').boundingBox();
  const clip = {
    x: Math.round(box.x + box.width / 2 - BOX / 2),
    y: Math.round(box.y + box.height / 2 - BOX / 2),
    width: BOX,
    height: BOX,
    scale: 1,
  };
  const devTools = await page.context().newCDPSession(page);
  return async () => {
    const { data } = await devTools.send('Page.captureScreenshot', { format: 'png', clip });
    return page.evaluate(async (png) => {
      const picture = await createImageBitmap(await (await fetch(`data:image/png;base64,${png}`)).blob());
      const canvas = new OffscreenCanvas(picture.width, picture.height);
      const context = canvas.getContext('2d');
      context.drawImage(picture, 0, 0);
      const pixels = context.getImageData(0, 0, picture.width, picture.height).data;
      const counts = new Map();
      for (let i = 0; i < pixels.length; i += 4) {
        const colour = [0, 1, 2].map((c) => pixels[i + c].toString(16).padStart(2, '0')).join('/');
        counts.set(colour, (counts.get(colour) || 0) + 1);
      }
      return `rgb:${[...counts].sort((a, b) => b[1] - a[1])[0][0]}`;
    }, data);
  };
}

// The port that COMMAND asks for pixels and keys on.
function serveRequests(page) {
  let sampler; // made at the first request, when the terminal is on the page
  const answer = async (line) => {
    const [request, ...argument] = line.trim().split(' ');
    try {
      if (request === 'pixel') {
        sampler = sampler || pixelSampler(page);
        return await (await sampler)();
      }
      if (request === 'key') {
        await page.keyboard.press(argument.join(' '));
        return 'done';
      }
      return `unknown request ${request}`;
    } catch (error) {
      return `failed: ${error.message.split('\n')[0]}`;
    }
  };
  const server = net.createServer((connection) => {
    let pending = '';
    let answered = Promise.resolve();
    connection.on('error', () => {}); // an asker gone before its answer
    connection.on('data', (chunk) => {
      pending += chunk;
      for (let end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
        const line = pending.slice(0, end);
        pending = pending.slice(end + 1);
        answered = answered.then(async () => connection.write(`${await answer(line)}\n`));
      }
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

async function main() {
  const [columns, rows, ...command] = process.argv.slice(2);
  if (!command.length) {
    process.stderr.write('usage: terminal.js COLUMNS ROWS COMMAND [ARGUMENT...]\n');
    return 2;
  }
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'xtermjs-profile-'));
  const { browser: chromiumProcess, closed } = startChromium(profile);
  // Chromium's profile goes once no process of Chromium's can write there any more.
  const cleanUp = async () => {
    chromiumProcess.kill();
    await closed;
    fs.rmSync(profile, { recursive: true, force: true });
  };
  // Ended from outside (a time-out): Chromium's profile goes too.
  process.on('SIGTERM', () => cleanUp().then(() => process.exit(143)));
  try {
    const browser = await chromium.connectOverCDP(await devToolsAddress(chromiumProcess));
    const page = browser.contexts()[0].pages()[0] || (await browser.contexts()[0].newPage());
    const requests = await serveRequests(page);
    let finish;
    const finished = new Promise((resolve) => { finish = resolve; });
    const server = await serve((socket) => {
      const child = pty.spawn(command[0], command.slice(1), {
        name: 'xterm-256color',
        cols: Number(columns),
        rows: Number(rows),
        cwd: process.cwd(),
        env: { ...process.env, TERM: 'xterm-256color',
               TERMINAL_PAGE_PORT: String(requests.address().port) },
      });
      child.onData((data) => socket.send(data));
      socket.on('message', (data) => child.write(data.toString()));
      // Ended by a signal, the command has failed, as a shell would say (128 + the signal).
      child.onExit(({ exitCode, signal }) => finish(signal ? 128 + signal : exitCode));
    });
    await page.goto(`http://127.0.0.1:${server.address().port}/?cols=${columns}&rows=${rows}`);
    const status = await finished;
    requests.close();
    server.close();
    return status;
  } finally {
    await cleanUp();
  }
}

main().then((status) => process.exit(status), (error) => {
  process.stderr.write(`${error.stack}\n`);
  process.exit(1);
});
