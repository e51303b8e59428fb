/*
 * Keeps a map from names to nodes and one event that tells the subscribed screens which name was
 * opened. A Registration ties a map entry to its subscription and removes both together; its weak
 * pointer lets it outlive the router.
 */
#include "ScreenRouter.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcScreens, "quillora.screens")

ScreenRouter::Registration& ScreenRouter::Registration::operator=(Registration&& other) noexcept {
    // Gives up the old entry first; otherwise it would stay in the map with nothing left to erase
    // it.
    reset();
    screens_ = std::move(other.screens_);
    entry_ = other.entry_;
    subscription_ = std::move(other.subscription_);
    return *this;
}

void ScreenRouter::Registration::reset() {
    // Erasing by iterator removes this entry alone, even if another screen has the same name.
    if (auto screens = screens_.lock()) screens->erase(entry_);
    screens_.reset();
    subscription_.reset();
}

ScreenRouter::Registration ScreenRouter::AddScreen(const std::string& name, Node* screen,
                                                   Handler onOpen) {
    Registration r;
    r.entry_ = screens_->emplace(name, screen);
    r.screens_ = screens_;
    r.subscription_ = OnOpenUI.Subscribe(std::move(onOpen));
    return r;
}

Node* ScreenRouter::Screen(const std::string& name) const {
    auto it = screens_->find(name);
    return it == screens_->end() ? nullptr : it->second;
}

void ScreenRouter::Open(const std::string& name) {
    if (!Knows(name)) {
        qCWarning(lcScreens) << "no screen is called" << name.c_str()
                             << "; the current screen stays";
        return;
    }
    OnOpenUI.Raise(name);
}
