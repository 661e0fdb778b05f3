// Whether the screen may dim and lock while the player waits. A long download must keep the
// device awake (a locked phone suspends the app and the download with it), then give the
// decision back to the system. A phone port sets the system's sleep timeout; the desktop one
// only remembers the wish, which the window front end applies to its screen saver.
#pragma once

namespace Engine {

enum class SleepTimeout { SystemSetting, NeverSleep };

class IScreenSleep {
  public:
    virtual ~IScreenSleep() = default;
    virtual void SetSleepTimeout(SleepTimeout timeout) = 0;
    virtual SleepTimeout GetSleepTimeout() const = 0;
};

class DesktopScreenSleep final : public IScreenSleep {
  public:
    void SetSleepTimeout(SleepTimeout timeout) override { timeout_ = timeout; }
    SleepTimeout GetSleepTimeout() const override { return timeout_; }

  private:
    SleepTimeout timeout_ = SleepTimeout::SystemSetting;
};

}  // namespace Engine
