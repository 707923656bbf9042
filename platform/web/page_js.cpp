#include <emscripten.h>

#include "platform/web/page.h"

// The page's script keeps its functions on Module.crosstownPage (web/page/page.js);
// a page without them (a bare test page) simply gets no saves copied.
EM_JS(void, ct_page_save_now, (), { if (Module.crosstownPage) Module.crosstownPage.saveNow(); });
EM_JS(void, ct_page_save_soon, (), { if (Module.crosstownPage) Module.crosstownPage.saveSoon(); });
EM_JS(void, ct_page_first_frame, (), { if (Module.crosstownPage) Module.crosstownPage.firstFrame(); });
EM_JS(void, ct_page_ended, (int code), { if (Module.crosstownPage) Module.crosstownPage.ended(code); });

namespace ct::page {

void saveNow() { ct_page_save_now(); }
void saveSoon() { ct_page_save_soon(); }
void firstFrameDrawn() { ct_page_first_frame(); }
void ended(int code) { ct_page_ended(code); }

}  // namespace ct::page
