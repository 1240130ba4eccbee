#pragma once

#include <QByteArray>

// The Import window (ImportV), registered by its owner: remembers the layer
// or voice being edited (0 or 200, 0x200-0x500) and the 184 bytes it holds
// (to put them back on Cancel), and shows itself. The editor toolbar's Edit
// menu opens it.
struct LayerImportView
{
    virtual ~LayerImportView() = default;
    virtual void ShowME(int layerId, const QByteArray &held) = 0;
};
