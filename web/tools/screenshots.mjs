// The README's pictures of the page, taken again from a built site:
//   SITE=<site dir> node --experimental-websocket web/tools/screenshots.mjs <out dir>
// A sum drawn by typing into three boxes, as a student would; the menu open
// in the last picture.
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { openSite } from "../tests/harness.mjs";

const SITE = process.env.SITE ?? "build/web/site";
const out = process.argv[2] ?? "docs";
const session = await openSite(SITE, "screenshots");
const { page } = session;
try {
  const shot = async (name) => {
    const { data } = await page.cdp.send("Page.captureScreenshot", { format: "png" });
    writeFileSync(join(out, name), Buffer.from(data, "base64"));
    console.log(`${join(out, name)}`);
  };
  for (const [w, h, name, menu] of [[1366, 768, "web-1366x768.png", false], [768, 1024, "web-768x1024.png", false],
                                    [1366, 768, "web-menu.png", true]]) {
    await page.open(w, h);
    for (const [box, value] of [["SpEd3A", "35"], ["SpEd5A", "20"], ["SpEd7A", "10"]])
      await page.typeInto(box, value);
    if (menu) {
      await page.click("#vm-menu-button");
      await page.cdp.waitFor("!!document.querySelector('#vm-menu')?.getClientRects().length");
    }
    await shot(name);
  }
} finally {
  await session.stop();
}
