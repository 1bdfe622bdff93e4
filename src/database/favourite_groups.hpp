// The receiver's eight favourite groups as navigator items: "Favourites" with "Group 1" to
// "Group 8", each labelled with its count and listing its services in channel order. A group
// is the bit of the service's "Favorite Groups" field; the items only show it.
#pragma once

#include "database/channel_database.hpp"

namespace kestravin {

inline constexpr const char* kFavouritesLabel = "Favourites";
inline constexpr int kFavouriteGroupCount = 8;

// Adds "Favourites" and its groups after the other roots when the services have favourite
// groups and the root is not there yet.
void EnsureFavouriteRoot(ChannelDatabase& db);
// The group (1-8) a navigator item stands for; 0 for any other item.
int FavouriteGroupOf(const NavigatorTree& tree, ItemId item);
// The item of group 1-8, or kNoItem.
ItemId FavouriteGroupItem(const NavigatorTree& tree, int group);
// The services of the group, in channel order.
NodeServiceList FavouriteGroupServices(ChannelDatabase& db, int group);
// "Group G (N)" on every group item, N counted in the database as it is now.
void RecountFavouriteGroups(ChannelDatabase& db);

}  // namespace kestravin
