// Singleton templates. Every manager exists once per process and is reached through a static
// Instance() that creates it on first use.
//
// tmSingleton<T>: a plain singleton.
// tmSingletonGI<E> / tmSingletonGD<G, E>: an engine class E that the game specialises. Engine
// code calls E::Instance() and receives the game's G, created on first use; the engine never
// names G. The game (or a test, with a fake) registers G once with tmSingletonGD<G, E>::Register()
// before the first Instance() call.
#pragma once

#include <cstdio>

template <class T> class tmSingleton
{
  public:
    static T* Instance()
    {
        if (!s_pInstance)
            s_pInstance = new T;
        return s_pInstance;
    }
    // Deletes the instance; the next Instance() creates a fresh one.
    static void DestroyInstance()
    {
        delete s_pInstance;
        s_pInstance = nullptr;
    }

    static inline T* s_pInstance = nullptr;
};

template <class E> class tmSingletonGI
{
  public:
    using Creator = E* (*)();

    // Deletes the instance and clears the pointer.
    virtual void DestroyInstance() = 0;
    virtual ~tmSingletonGI() = default;

    // The instance, created through the registered creator on first use. Null (with a message on
    // stderr) when nothing was registered: a wiring fault, not something to guess around.
    static E* Instance()
    {
        if (!s_pInstance)
        {
            if (!s_Creator)
            {
                std::fprintf(stderr, "No game class registered for an engine singleton\n");
                return nullptr;
            }
            s_pInstance = s_Creator();
        }
        return s_pInstance;
    }

    static inline E* s_pInstance = nullptr;
    static inline Creator s_Creator = nullptr;
};

template <class G, class E> class tmSingletonGD : public E
{
  public:
    // Makes E::Instance() create a G.
    static void Register()
    {
        tmSingletonGI<E>::s_Creator = []() -> E* { return new G; };
    }

    void DestroyInstance() override
    {
        E* self = tmSingletonGI<E>::s_pInstance;
        tmSingletonGI<E>::s_pInstance = nullptr;
        delete self;
    }
};
