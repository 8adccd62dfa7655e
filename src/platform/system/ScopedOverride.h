#pragma once
// One replaceable implementation of an interface: a test double derives from
// ScopedOverride<Interface> and, for its lifetime, is what current() returns;
// on destruction the one it replaced comes back. Doubles must be destroyed in
// the reverse order of their creation.
namespace zv {

template <class Interface> class ScopedOverride {
public:
    // The installed double, or nullptr when the real implementation applies.
    static Interface* current() { return slot(); }

    ScopedOverride(const ScopedOverride&) = delete;
    ScopedOverride& operator=(const ScopedOverride&) = delete;

protected:
    explicit ScopedOverride(Interface* self) : previous_(slot()) { slot() = self; }
    ~ScopedOverride() { slot() = previous_; }

private:
    static Interface*& slot()
    {
        static Interface* installed = nullptr;
        return installed;
    }
    Interface* previous_;
};

} // namespace zv
