#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/math/Color.h"
#include "platform/render/TextLayout.h"
#include "platform/render/Texture.h"
#include "platform/ui/UiPlace.h"

namespace engine {

class SceneObject;

// Short calls for scene assembly. Every call returns the new object, named as given (scripted
// play finds objects by name); its widget is on it (getComponent<Image>(), <Text>, <Button>, ...).

// A canvas root (and the UI's hit test, on first use).
SceneObject* makeCanvas(const std::string& name, int sortingOrder = 0);
// An empty UI object, to group or lay out others.
SceneObject* makeGroup(SceneObject* parent, const std::string& name, const UiPlace& place);
// A rounded panel: an Image of flat colour.
SceneObject* makePanel(SceneObject* parent, const std::string& name, const UiPlace& place, Color color,
                       float cornerRadius = 40, bool shadow = false);
// A picture (keeps its aspect unless told otherwise).
SceneObject* makeImage(SceneObject* parent, const std::string& name, std::shared_ptr<Texture> sprite,
                       const UiPlace& place, Color color = Color::white(), bool preserveAspect = true);
// A label; fills its parent unless placed. Not a pointer target.
SceneObject* makeText(SceneObject* parent, const std::string& name, const std::string& text, int size,
                      Color color, HAlign align = HAlign::Center, const UiPlace& place = UiPlace::fill());
// A rounded button with a drop shadow and a bold label child "Label" (not a pointer target; 40 to 72
// units high by the button's height).
SceneObject* makeButton(SceneObject* parent, const std::string& name, const std::string& label,
                        const UiPlace& place, Color color, std::function<void()> onClick,
                        Color labelColor = Color::white());
// A rounded track with a horizontal fill child "Fill" (an Image, type Filled) at `amount`.
SceneObject* makeProgressBar(SceneObject* parent, const std::string& name, const UiPlace& place, Color track,
                             Color fill, float amount);
// A scroll view (its own rect is the viewport) with a child "Content" stretched across the view
// and `contentLength` long on the scrolling axis, starting at the top (vertical) or left end.
SceneObject* makeScrollView(SceneObject* parent, const std::string& name, const UiPlace& place,
                            float contentLength, bool vertical = true);

}  // namespace engine
