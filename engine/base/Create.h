// create<T>(args...): the one way an engine object (a node, an action, a listener, a body) is
// made and handed to the autorelease pool; the caller retains what it keeps beyond the frame.
// A T with an init for the arguments is constructed empty and then initialised: when init
// answers false the object is deleted and create answers null. Any other T is constructed from
// the arguments and is ready at once. createWith<T>(initialise) is the first form with another
// initialiser, a callable taking the new T* and answering whether it is usable. The classes keep
// their constructors protected, so that nothing is made outside the pool's care, and name
// Creator a friend (which also lets create see an init that is not public).
#pragma once

#include <utility>

namespace engine {

class Creator {
    template <typename T, typename Initialise>
    friend T* createWith(Initialise&& initialise);
    template <typename T, typename... Args>
    friend T* create(Args&&... args);

    template <typename T, typename... Args>
    static constexpr bool hasInit = requires(T* object, Args&&... args) {
        object->init(std::forward<Args>(args)...);
    };

    template <typename T, typename... Args>
    static T* construct(Args&&... args) {
        return new T(std::forward<Args>(args)...);
    }
    template <typename T>
    static void destroy(T* object) {
        delete object;
    }
    template <typename T, typename... Args>
    static bool init(T* object, Args&&... args) {
        return object->init(std::forward<Args>(args)...);
    }
};

template <typename T, typename Initialise>
T* createWith(Initialise&& initialise) {
    T* object = Creator::construct<T>();
    if (!std::forward<Initialise>(initialise)(object)) {
        Creator::destroy(object);
        return nullptr;
    }
    object->autorelease();
    return object;
}

template <typename T, typename... Args>
T* create(Args&&... args) {
    if constexpr (Creator::hasInit<T, Args...>) {
        return createWith<T>([&](T* object) { return Creator::init(object, std::forward<Args>(args)...); });
    } else {
        T* object = Creator::construct<T>(std::forward<Args>(args)...);
        object->autorelease();
        return object;
    }
}

}  // namespace engine
