#include <emscripten.h>

#include "platform/web/page.h"

// The page's script keeps its functions on Module.crosstownPage (web/page/page.js);
// a page without them (a bare test page) simply gets no saves copied.
EM_JS(void, ct_page_save_now, (), { if (Module.crosstownPage) Module.crosstownPage.saveNow(); });
EM_JS(void, ct_page_save_soon, (), { if (Module.crosstownPage) Module.crosstownPage.saveSoon(); });
EM_JS(void, ct_page_first_frame, (), { if (Module.crosstownPage) Module.crosstownPage.firstFrame(); });
EM_JS(void, ct_page_ended, (int code), { if (Module.crosstownPage) Module.crosstownPage.ended(code); });

// The wake lock: wanted while a battle runs; the browser lets it go when the page hides,
// so it is taken again when the page shows while still wanted.
EM_JS(void, ct_page_keep_awake, (int on), {
  var awake = Module.crosstownAwake;
  if (!awake) {
    awake = Module.crosstownAwake = {wanted: false, lock: null};
    awake.release = function() {
      if (awake.lock) awake.lock.release().catch(function() {});
      awake.lock = null;
    };
    awake.take = function() {
      if (!awake.wanted || awake.lock || document.visibilityState !== "visible" || !navigator.wakeLock) return;
      navigator.wakeLock.request("screen").then(function(lock) {
        if (!awake.wanted) return lock.release();
        awake.lock = lock;
        lock.addEventListener('release', function() { if (awake.lock === lock) awake.lock = null; });
      }).catch(function() {});
    };
    document.addEventListener("visibilitychange", function() {
      if (document.visibilityState === "visible") awake.take();
    });
  }
  awake.wanted = on !== 0;
  if (awake.wanted) awake.take(); else awake.release();
});
// Only once the player has touched the page: before that the browser refuses, and logs it.
EM_JS(void, ct_page_vibrate, (int ms), {
  var touched = !navigator.userActivation || navigator.userActivation.hasBeenActive;
  if (navigator.vibrate && touched) navigator.vibrate(ms);
});

namespace ct::page {

void saveNow() { ct_page_save_now(); }
void saveSoon() { ct_page_save_soon(); }
void firstFrameDrawn() { ct_page_first_frame(); }
void ended(int code) { ct_page_ended(code); }
void keepAwake(bool on) { ct_page_keep_awake(on ? 1 : 0); }
void vibrate(int ms) { ct_page_vibrate(ms); }

}  // namespace ct::page
