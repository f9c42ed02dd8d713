// Singleton<T>: one lazily created instance of a process-wide manager.
// The first GetInstance() constructs T, keeps it in _instance and calls its init() once; that one
// call returns null when init() fails, but the instance is kept and returned by every later call.
// Not locked: only the main thread calls it. Managers are destroyed explicitly by GameApp::Finish,
// as the type they are (there is no virtual destructor, so each manager class is declared
// `final`), which clears _instance.
#pragma once

template <typename T>
class Singleton {
public:
    static T* GetInstance() {
        if (_instance != nullptr) return _instance;
        _instance = new T();
        return _instance->init() ? _instance : nullptr;
    }

    // Destroys the instance (if any) and forgets it, so nothing can reach a destroyed manager.
    static void DestroyInstance() {
        T* instance = _instance;
        _instance = nullptr;
        delete instance;
    }

    // Whether an instance exists, without creating one.
    static bool HasInstance() { return _instance != nullptr; }

    virtual bool init() { return true; }

protected:
    Singleton() = default;
    ~Singleton() = default;

private:
    static inline T* _instance = nullptr;
};
