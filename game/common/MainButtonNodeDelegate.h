// What the row of main buttons tells its owner: a button (1 album, 2 close, 3 menu) was released
// on itself.
#pragma once

class MainButtonNodeDelegate {
public:
    virtual ~MainButtonNodeDelegate() = default;
    virtual void MainButtonNodeDelegatePushButton(int button) = 0;
};
