// Figures of the web build in headless Chromium with a software GPU, on the phone profile: the
// first load over the wire (what the server sent), the time from navigation to the first frame,
// and the frame time while a level is played by a scripted finger (hold, steer, release, again).
//     node web/test/figures.mjs [seconds of play, default 20]
import { gameShown, launch, openPhone, serve, sleep, waitForLine } from "./phone.mjs";

const seconds = Number(process.argv[2] || 20);
const server = await serve();
const browser = await launch();
try {
  const phone = await openPhone(browser, null);
  let wire = 0;
  phone.page.on("response", async (r) => {
    const length = Number((await r.allHeaders())["content-length"] || 0);
    if (/tetherblade\.(html|js|wasm|data)$/.test(new URL(r.url()).pathname)) wire += length;
  });
  await phone.page.goto(server.url + "tetherblade.html?seed=1");
  await waitForLine(phone, gameShown);
  const firstFrame = await phone.page.evaluate(() => window.tbFirstFrameMs);

  const begin = await phone.page.evaluate(() => [window.tbFrames, window.tbFrameMs, performance.now()]);
  const end = Date.now() + seconds * 1000;
  for (let x = 150, step = 12; Date.now() < end; ) {
    await phone.touch("touchStart", x, 600);
    for (let i = 0; i < 10; i++, x += step) {
      if (x > 260 || x < 130) step = -step;
      await phone.touch("touchMove", x, 600);
      await sleep(60);
    }
    await phone.touch("touchEnd");
    await sleep(300);
  }
  const done = await phone.page.evaluate(() => [window.tbFrames, window.tbFrameMs, performance.now()]);
  const frames = done[0] - begin[0];
  console.log(`first load over the wire: ${wire} bytes (page, script, wasm, data as served)`);
  console.log(`first frame: ${firstFrame.toFixed(0)} ms after navigation`);
  console.log(`scripted play: ${frames} frames in ${((done[2] - begin[2]) / 1000).toFixed(1)} s, ` +
    `${((done[2] - begin[2]) / frames).toFixed(1)} ms a frame, ${((done[1] - begin[1]) / frames).toFixed(2)} ms of it in the game's frame`);
  await phone.context.close();
} finally {
  await browser.close();
  server.stop();
}
