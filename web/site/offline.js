// Registers the worker that keeps the site for use with no network (sw.js),
// and moves onto a new version only at a safe point: a load that finds the
// new version installed whole and waiting asks it to take over, and starts
// again once it has, so that no page ever runs files of two versions.
if ("serviceWorker" in navigator) {
  const updating = navigator.serviceWorker.controller !== null;
  navigator.serviceWorker.addEventListener("controllerchange", () => {
    // On the first visit the worker takes the page it was installed from,
    // which already runs the files it keeps: nothing to start again.
    if (updating) location.reload();
  });
  navigator.serviceWorker.register("sw.js").then((registration) => {
    if (updating && registration.waiting) registration.waiting.postMessage("take-over");
  }, () => {
    // With no worker the page still works, online only.
  });
}
