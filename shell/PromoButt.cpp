/*
 * Hooks its stage listeners at construction. onAdded only unhooks itself, while onRemoved unhooks
 * itself and removes every child, so an icon lets go of its loader when it leaves the stage; each
 * handler runs once.
 */
#include "shell/PromoButt.h"

namespace wavelorn {

PromoButt::PromoButt() {
    initListeners();
}

void PromoButt::initListeners() {
    if (!hasEventListener(kit::Event::ADDED_TO_STAGE)) {
        addEventListener(kit::Event::ADDED_TO_STAGE, this, &PromoButt::onAdded);
    }
    if (!hasEventListener(kit::Event::REMOVED_FROM_STAGE)) {
        addEventListener(kit::Event::REMOVED_FROM_STAGE, this, &PromoButt::onRemoved);
    }
}

void PromoButt::onAdded(kit::Event&) {
    removeEventListener(kit::Event::ADDED_TO_STAGE, this, &PromoButt::onAdded);
}

void PromoButt::onRemoved(kit::Event&) {
    removeEventListener(kit::Event::REMOVED_FROM_STAGE, this, &PromoButt::onRemoved);
    while (numChildren() > 0) removeChildAt(0);
}

}  // namespace wavelorn
