#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "Event.h"
#include "GameEnums.h"
#include "Watched.h"

class Node;

// Screen routing: the main screens answer under their names; opening a name shows that
// screen and hides the others. A name no screen answers is refused with a warning, and
// whatever is showing stays.
class ScreenRouter {
public:
    using Handler = std::function<void(const std::string& name)>;

    // A screen answers the router while its registration lives.
    class Registration {
    public:
        Registration() = default;
        Registration(Registration&&) noexcept = default;
        Registration& operator=(Registration&& other) noexcept;
        ~Registration() { reset(); }
        void reset();

    private:
        friend class ScreenRouter;
        std::weak_ptr<std::multimap<std::string, Node*>> screens_;
        std::multimap<std::string, Node*>::iterator entry_;
        Event<const std::string&>::Subscription subscription_;
    };

    // Adds a screen: `onOpen` hears every name that is opened from now on.
    [[nodiscard]] Registration AddScreen(const std::string& name, Node* screen, Handler onOpen);
    bool Knows(const std::string& name) const { return screens_->count(name) > 0; }
    // The screen registered under the name, or nullptr.
    Node* Screen(const std::string& name) const;

    // Raises OnOpenUI with the name if a screen answers it; otherwise logs and does nothing.
    void Open(const std::string& name);

    Event<const std::string&> OnOpenUI;
    // The screen that is shown; set by the screen that answers a name.
    Watched<UIState> currentState{UIState::None};
    // The layer of main screens: alerts above every screen are created there.
    Node* screensLayer = nullptr;

private:
    std::shared_ptr<std::multimap<std::string, Node*>> screens_ =
        std::make_shared<std::multimap<std::string, Node*>>();
};
