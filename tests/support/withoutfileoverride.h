#pragma once

// While one lives, file permissions bind this process even when it runs as root (as CI does):
// the capabilities that let root write into a folder without write permission are left out of
// its effective set, and put back when it goes. Elsewhere it does nothing; active() says whether
// permissions bind, so a test that needs them can skip where they cannot.
class WithoutFileOverride
{
  public:
    WithoutFileOverride();
    ~WithoutFileOverride();
    WithoutFileOverride(const WithoutFileOverride &) = delete;
    WithoutFileOverride &operator=(const WithoutFileOverride &) = delete;

    bool active() const { return bound; }

  private:
    bool bound = false;
    bool dropped = false;
};
