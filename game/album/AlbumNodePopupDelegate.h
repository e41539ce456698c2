// What the album's detail pop-up calls when its close button is tapped.
#pragma once

class AlbumNodePopupDelegate {
public:
    virtual ~AlbumNodePopupDelegate() = default;
    virtual void AlbumNodePopupDelegateClose() = 0;
};
