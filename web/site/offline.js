// Registers the worker that keeps the site for use with no network (sw.js),
// looks for a new version on every load, and moves onto one only at a safe
// point: a load that begins with the new version installed whole and
// waiting asks it to take over, and starts again once it has, so that no
// page ever runs files of two versions. A version found during a load waits
// for the next.
if ("serviceWorker" in navigator) {
  const workers = navigator.serviceWorker;
  const updating = workers.controller !== null;
  workers.addEventListener("controllerchange", () => {
    // On the first visit the worker takes the page it was installed from,
    // which already runs the files it keeps: nothing to start again.
    if (updating) location.reload();
  });
  workers.getRegistration().then((registration) => {
    if (updating && registration?.waiting) registration.waiting.postMessage("take-over");
  });
  workers.register("sw.js").then((registration) => registration.update()).catch(() => {
    // With no network the check waits for the next load; with no worker at
    // all the page still works, online only.
  });
}
