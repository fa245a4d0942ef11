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
    virtual ~ZCGameCenter () = default;
    ZCGameCenter (const ZCGameCenter&) = delete;
    ZCGameCenter& operator= (const ZCGameCenter&) = delete;

    // Whether the login succeeded: always.
    bool authenticate ();
    void setDelegate (ZCGameCenter_Delegate*) {}
    void setState (bool value) { state = value; }
    // A test's service may record what reaches it.
    virtual void submitScore (const char* /*leaderboardId*/, int64_t /*value*/) {}

    bool isAuthenticated () const { return authenticated; }
    bool getState () const { return state; }

private:
    bool state = true;
    bool authenticated = false;
};
