// What an item tells its owner: one operation, so that items need not know the main game layer.
#pragma once

class ItemInfoBase;

class ItemInfoDelegate {
public:
    virtual ~ItemInfoDelegate() = default;
    // Called once, when the item's flight to the status bar has ended; the item then waits to be
    // removed by its owner.
    virtual void ItemInfoDelegateEndDestroy(ItemInfoBase* item) = 0;
};
