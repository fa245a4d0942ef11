// The game-center service (login, leaderboard scores). This platform has only
// the test service: every login succeeds at once, scores are discarded and no
// report ever arrives.
#pragma once

#include <cstdint>

class ZCGameCenter_Delegate
{
public:
    virtual ~ZCGameCenter_Delegate () = default;
    virtual void onAuthenticated () = 0;
    virtual void onAuthenticationFailed () = 0;
};

class ZCGameCenter
{
public:
    // The program's service, built on first use.
    static ZCGameCenter& instance ();
    // Public so that tests can build their own.
    ZCGameCenter () = default;
    ZCGameCenter (const ZCGameCenter&) = delete;
    ZCGameCenter& operator= (const ZCGameCenter&) = delete;

    // Whether the login succeeded: always.
    bool authenticate ();
    void setDelegate (ZCGameCenter_Delegate*) {}
    void setState (bool value) { state = value; }
    void submitScore (const char*, int64_t) {}

    bool isAuthenticated () const { return authenticated; }
    bool getState () const { return state; }

private:
    bool state = true;
    bool authenticated = false;
};
