#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/map/Annotation.h"
#include "platform/ui/Image.h"
#include "platform/ui/NamedImage.h"
#include "platform/ui/View.h"

namespace platform::map {

class MapView;

// The view the map shows for an annotation: its centre lies on the annotation's point, moved by
// the centre offset. A plain view shows its image (and takes the image's size); screens
// subclass it for views of their own. A tap on it selects its annotation. Views are made with
// std::make_shared; the map reuses them by their reuse identifier.
class AnnotationView : public ui::View {
public:
    AnnotationView(std::shared_ptr<Annotation> annotation, std::string reuseIdentifier);

    const std::string& reuseIdentifier() const { return *reuseIdentifier_; }
    const std::shared_ptr<Annotation>& annotation() const { return annotation_; }
    void setAnnotation(std::shared_ptr<Annotation> a) { annotation_ = std::move(a); }

    // The image by its resource name; a name the resources do not hold leaves no image.
    void setImageNamed(const std::optional<std::string>& name);
    // An image drawn in code, with a name that tells where it came from (for reading back).
    void setImage(ui::Image image, std::string name);
    const std::optional<std::string>& imageName() const { return picture().name; }
    const std::optional<ui::Image>& image() const { return picture().image; }

    ui::Point centerOffset() const { return centerOffset_; }
    void setCenterOffset(ui::Point offset);
    // Whether selecting the view shows the map's standard callout with the annotation's title.
    bool canShowCallout() const { return canShowCallout_; }
    void setCanShowCallout(bool show) { canShowCallout_ = show; }
    bool isSelected() const { return selected_; }

    // What the view is, for reading a map as text.
    virtual std::string_view kind() const { return "plain"; }

    // The map this view is on, if any.
    MapView* mapView() const;

protected:
    // The size the view takes when it has no image.
    virtual ui::Size sizeWithoutImage() const { return frame().size(); }
    // The tap that selects the annotation, made when first looked for: most markers are never
    // tapped.
    void prepareGestureRecognizers() override;

private:
    friend class MapView;
    void setSelected(bool s) { selected_ = s; }
    void resize(ui::Size size);
    const ui::NamedImage& picture() const;

    // Screens use a handful of identifiers for thousands of views: each text is kept once.
    const std::string* reuseIdentifier_;
    std::shared_ptr<Annotation> annotation_;
    // Views showing the same resource share it.
    std::shared_ptr<const ui::NamedImage> picture_;
    ui::Point centerOffset_;
    bool canShowCallout_ = false;
    bool selected_ = false;
    bool tapAttached_ = false;
};

}  // namespace platform::map
