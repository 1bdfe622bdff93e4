// Looks shared by the navigator and the service list.
#pragma once

class QAbstractItemView;

namespace kestravin {

// The selection stays visible while another pane has the focus.
void KeepSelectionVisible(QAbstractItemView& view);

}  // namespace kestravin
