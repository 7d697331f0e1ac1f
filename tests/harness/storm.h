// A storm: a player's worst minute, real X events sent as fast as the server takes them
// (presses anywhere in the window and its margins, drags about the screen with another
// button pressed on the way, keys typed over the window, the pointer wandering), every
// press and turn also made on the test's model. Each suite says what its storm is made
// of (StormRules) and may add gestures and checks of its own around it.
// gtest before Xlib, whose None macro it would trip over.
#pragma once

#include "tests/harness/program_run.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdint>
#include <vector>

// What a storm's player does next: a press and release, a drag with a button held, a key,
// or a move of the pointer with no button down.
enum class Gesture { tap, drag, key, wander };

// The storms' random source: a fixed little generator, so that every run plays the same
// storm.
struct Dice {
    std::uint32_t state = 20261210u;
    int below(int n)
    {
        state = state * 1664525u + 1013904223u;
        return int((state >> 8) % std::uint32_t(n));
    }
    int between(int low, int high) { return low + below(high - low + 1); }
    // 45 taps in a hundred gestures, 20 drags, `keys` keys and wandering for the rest.
    Gesture gesture(int keys)
    {
        const int roll = below(100);
        return roll < 45          ? Gesture::tap
               : roll < 65        ? Gesture::drag
               : roll < 65 + keys ? Gesture::key
                                  : Gesture::wander;
    }
};

// What a platform's storm is made of.
struct StormRules {
    int events;                       // XTest events sent: motions, buttons and keys
    int buttons;                      // the X buttons pressed, 1 to this
    int heldButtons;                  // those a drag holds down, 1 to this
    int keyShare;                     // keys typed, per hundred gestures
    std::vector<unsigned long> keys;  // the keys typed; INSERT and DELETE among them turn
    Seconds answerLimit;  // how soon after the last event the window must show the model
};

template <class Run> class StormOf : public Modelled<Run> {
  protected:
    static constexpr int marginWidth = 16;  // pixels right of and below the grid
    static constexpr int flushEvery = 64;   // events sent between flushes

    explicit StormOf(const StormRules& stormRules) : rules(stormRules) {}

    void SetUp() override
    {
        Modelled<Run>::SetUp();
        if (this->HasFatalFailure())
            return;
        display = this->server.display;
        client = this->clientOnScreen();
        area = this->roamingArea();
    }

    // The suite's own part of the storm: before it, a gesture of its own when one is due
    // (true when it played one), once the last event is sent, and its checks once the
    // program has caught up.
    virtual void beforeStorm() {}
    virtual bool ownGesture() { return false; }
    virtual void allSent() {}
    virtual void afterStorm() {}

    // The next gesture, as the dice say.
    void gesture()
    {
        switch (dice.gesture(rules.keyShare)) {
        case Gesture::tap:
            tap();
            break;
        case Gesture::drag:
            drag();
            break;
        case Gesture::key:
            typeKey();
            break;
        case Gesture::wander:
            move(anywhere());
            break;
        }
    }

    void sent()
    {
        if (++events % flushEvery == 0)
            XFlush(display);
    }
    // To client pixel `to`; the server keeps the pointer on its screen.
    void move(Press to)
    {
        XTestFakeMotionEvent(display, DefaultScreen(display), client.x + to.x, client.y + to.y, 0);
        pointer = to;
        sent();
    }
    // A press flips where the pointer is, in the window or, while another button is
    // held, wherever the drag has taken it.
    void button(unsigned which, bool down)
    {
        XTestFakeButtonEvent(display, which, down, 0);
        if (down) {
            this->pressInModel(pointer);
            ++presses;
        }
        sent();
    }
    void key(unsigned long sym, bool down)
    {
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, sym), down, 0);
        sent();
    }

    // A spot in the window, one in five in the margins right of and below the grid.
    Press somewhere()
    {
        const int edge = windowSize - marginWidth;
        Press p = {dice.below(windowSize), dice.below(windowSize)};
        switch (dice.below(10)) {
        case 0:
            p.x = dice.between(edge, windowSize - 1);
            break;
        case 1:
            p.y = dice.between(edge, windowSize - 1);
            break;
        }
        return p;
    }
    // Anywhere the pointer may roam, the window's pixels or not.
    Press anywhere()
    {
        return {area.x + dice.below(area.width) - client.x,
                area.y + dice.below(area.height) - client.y};
    }
    unsigned anyButton() { return unsigned(dice.between(1, rules.buttons)); }

    void tap()
    {
        move(somewhere());
        const unsigned which = anyButton();
        button(which, true);
        button(which, false);
    }
    // Down in the window, dragged about and out of it, another button pressed on the
    // way (the window still gets it, wherever it is), then let go.
    void drag()
    {
        move(somewhere());
        const unsigned held = unsigned(dice.between(1, rules.heldButtons));
        button(held, true);
        for (int steps = dice.between(2, 6); steps > 0; --steps)
            move(anywhere());
        if (dice.below(2)) {
            const unsigned other = held % unsigned(rules.buttons) + 1;
            button(other, true);
            button(other, false);
        }
        button(held, false);
    }
    // The keys go where the pointer is, and a player types over the window.
    void typeKey()
    {
        move(somewhere());
        const unsigned long sym = rules.keys[std::size_t(dice.below(int(rules.keys.size())))];
        key(sym, true);
        key(sym, false);
        if (sym == XK_Insert)
            twist += 1.0;
        else if (sym == XK_Delete)
            twist -= 1.0;
    }

    const StormRules& rules;
    Display* display = nullptr;
    Geometry client;  // the client area on the screen
    Geometry area;    // where the pointer may roam, on the screen
    Dice dice;
    Press pointer = {0, 0};
    double twist = 0.0;
    int events = 0, presses = 0;
};
