/*
 * Vets the address before engine::openURL sees it; a refused one returns false, otherwise the
 * result is whatever openURL answers.
 */
#include "app/quote_page.h"

#include "engine/log.h"
#include "engine/web.h"

namespace pitcrew {

bool openQuotePage(const std::string& url) {
    if (!engine::isOpenableUrl(url)) {
        engine::log(
            "quote page: the address set at build time (PITCREW_QUOTE_URL) is not an "
            "http or https address; nothing opened");
        return false;
    }
    return engine::openURL(url);
}

}  // namespace pitcrew
