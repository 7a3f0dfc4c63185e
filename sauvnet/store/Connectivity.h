#pragma once

namespace sauvnet {

// The machine's Internet access: an online test, and dialling where the platform has a
// dial-up service.
class Connectivity {
public:
    virtual ~Connectivity() = default;
    virtual bool isOnline() = 0;
    virtual bool canDial() = 0; // a dial-up service is installed
    virtual bool dial() = 0;    // true when the connection was made
    virtual void hangUp() = 0;
};

// Permanent access (every platform without a dial-up service): always online.
class PermanentConnectivity : public Connectivity {
public:
    bool isOnline() override { return true; }
    bool canDial() override { return false; }
    bool dial() override { return false; }
    void hangUp() override {}
};

// A scripted line for tests and demos: offline with or without dial-up, counting calls.
class ScriptedConnectivity : public Connectivity {
public:
    ScriptedConnectivity(bool online, bool canDial, bool dialSucceeds = true)
        : m_online(online), m_canDial(canDial), m_dialSucceeds(dialSucceeds)
    {
    }
    bool isOnline() override { return m_online; }
    bool canDial() override { return m_canDial; }
    bool dial() override
    {
        ++dials;
        m_online = m_dialSucceeds;
        return m_dialSucceeds;
    }
    void hangUp() override
    {
        ++hangUps;
        m_online = false;
    }
    int dials = 0;
    int hangUps = 0;

private:
    bool m_online;
    bool m_canDial;
    bool m_dialSucceeds;
};

} // namespace sauvnet
