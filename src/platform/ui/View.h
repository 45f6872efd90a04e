#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/GestureRecognizer.h"

namespace platform::ui {

class ViewController;
class Window;

// A node of the retained view tree. A view owns its subviews; the superview is a back pointer.
// Views are made with std::make_shared (kinds: Label, Button, TextField, TableView, ...).
class View : public std::enable_shared_from_this<View> {
public:
    explicit View(Rect frame = {});
    View(const View&) = delete;
    View& operator=(const View&) = delete;
    virtual ~View();

    const Rect& frame() const { return frame_; }
    void setFrame(const Rect& frame);
    // The frame at the origin.
    Rect bounds() const { return {0, 0, frame_.width, frame_.height}; }
    Point center() const { return frame_.center(); }
    void setCenter(Point c);

    const std::optional<Color>& backgroundColor() const { return extras().backgroundColor; }
    void setBackgroundColor(std::optional<Color> c) { ownExtras().backgroundColor = std::move(c); }
    bool isHidden() const { return hidden_; }
    void setHidden(bool h) { hidden_ = h; }
    double alpha() const { return alpha_; }
    void setAlpha(double a) { alpha_ = a; }
    int tag() const { return tag_; }
    void setTag(int t) { tag_ = t; }
    // A name for tests and the shell to find the view by, as the phone's accessibility gives.
    const std::optional<std::string>& accessibilityIdentifier() const { return extras().accessibilityIdentifier; }
    void setAccessibilityIdentifier(std::optional<std::string> id) { ownExtras().accessibilityIdentifier = std::move(id); }
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool e) { userInteractionEnabled_ = e; }
    double cornerRadius() const { return extras().cornerRadius; }
    void setCornerRadius(double r) { ownExtras().cornerRadius = r; }
    bool clipsToBounds() const { return extras().clipsToBounds; }
    void setClipsToBounds(bool c) { ownExtras().clipsToBounds = c; }
    double borderWidth() const { return extras().borderWidth; }
    void setBorderWidth(double w) { ownExtras().borderWidth = w; }
    const std::optional<Color>& borderColor() const { return extras().borderColor; }
    void setBorderColor(std::optional<Color> c) { ownExtras().borderColor = std::move(c); }
    // The shadow the view casts; an opacity of 0 (the default) casts none.
    const Color& shadowColor() const { return extras().shadowColor; }
    void setShadowColor(Color c) { ownExtras().shadowColor = std::move(c); }
    Size shadowOffset() const { return extras().shadowOffset; }
    void setShadowOffset(Size offset) { ownExtras().shadowOffset = offset; }
    double shadowOpacity() const { return extras().shadowOpacity; }
    void setShadowOpacity(double o) { ownExtras().shadowOpacity = o; }
    double shadowRadius() const { return extras().shadowRadius; }
    void setShadowRadius(double r) { ownExtras().shadowRadius = r; }

    // Tree. Adding a view that has a superview moves it.
    const std::vector<std::shared_ptr<View>>& subviews() const { return extras().subviews; }
    void addSubview(const std::shared_ptr<View>& view);
    void insertSubview(const std::shared_ptr<View>& view, std::size_t index);
    void removeFromSuperview();
    void bringSubviewToFront(const std::shared_ptr<View>& view);
    void sendSubviewToBack(const std::shared_ptr<View>& view);
    View* superview() const { return superview_; }
    bool isDescendantOf(const View& other) const;
    // The window this view is in, if any.
    Window* window() const;

    // The screen whose root view this is, if any: what the phone answers as such a view's next
    // responder. Held weakly; set by the screen when it takes the view.
    std::shared_ptr<ViewController> viewController() const {
        return extras_ ? extras_->viewController.lock() : nullptr;
    }

    // This view or the first descendant (depth first, in subview order) with the tag.
    std::shared_ptr<View> viewWithTag(int tag);

    void addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& g);
    void removeGestureRecognizer(const std::shared_ptr<GestureRecognizer>& g);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const;

    // Resigns the first responder if it is this view or inside it; force overrides a delegate
    // that refuses. Returns true when none is left.
    bool endEditing(bool force);

    // Shown on screen: not hidden, not transparent, and so are all its ancestors.
    bool isVisibleInTree() const;

    // Hooks for first-responder kinds (text fields).
    virtual bool isFirstResponder() const { return false; }
    virtual bool resignFirstResponder() { return true; }

protected:
    virtual bool resignFirstResponderForcing(bool /*force*/) { return resignFirstResponder(); }
    // Called before the recognisers are read or changed, so that a kind shown thousands of
    // times can attach its own only when something first looks for them.
    virtual void prepareGestureRecognizers() {}
    // Called after a new frame changed the view's size, for kinds that place what they hold by it.
    virtual void sizeDidChange() {}

private:
    friend class ViewController;
    void detach(View* child);

    // What most views never set (their looks beyond the frame, children, recognisers, the screen
    // owning them), made when first set: thousands of map markers are views too.
    struct Extras {
        std::vector<std::shared_ptr<View>> subviews;
        std::vector<std::shared_ptr<GestureRecognizer>> gestures;
        std::optional<Color> backgroundColor;
        std::optional<std::string> accessibilityIdentifier;
        double cornerRadius = 0;
        bool clipsToBounds = false;
        double borderWidth = 0;
        std::optional<Color> borderColor;
        Color shadowColor = Color::black();
        Size shadowOffset{0, -3};
        double shadowOpacity = 0;
        double shadowRadius = 3;
        std::weak_ptr<ViewController> viewController;
    };
    const Extras& extras() const;
    Extras& ownExtras();

    Rect frame_;
    double alpha_ = 1;
    int tag_ = 0;
    bool hidden_ = false;
    bool userInteractionEnabled_ = true;
    std::unique_ptr<Extras> extras_;
    View* superview_ = nullptr;
};

}  // namespace platform::ui
