#include "engine/platform/View.h"

namespace engine {

View* View::create(const std::string& name) {
    auto* view = new View(name);
    view->autorelease();
    return view;
}

}  // namespace engine
