// A set of channel ids (0 to 24) as a plain value: one flag byte per id and
// the number of flags set. Colour spaces are derived from the channels present.
#pragma once

#include "pixels/core/ChannelTypes.h"

#include <QMetaType>

namespace Qorva {
namespace DataStorage {

class ChannelSet
{
public:
    unsigned char flags[ChannelIdCount];
    unsigned char count;

    ChannelSet() { clear(); }
    // From a list of ids ending with -1; a null list gives the empty set.
    explicit ChannelSet(const int* list);
    // A count followed by that many ids: ChannelSet(3, ChannelRed, ChannelGreen, ChannelBlue).
    // Ids beyond count are ignored, missing ones are simply not added.
    template <class... Ids> explicit ChannelSet(int n, Ids... ids)
    {
        clear();
        const int list[] = {static_cast<int>(ids)..., ChannelListEnd};
        for (int i = 0; i < n && i < int(sizeof...(Ids)); ++i)
            addChannel(list[i]);
    }
    ChannelSet(const ChannelSet&) = default;
    ChannelSet& operator=(const ChannelSet&) = default;

    void clear();
    void setChannels(const int* list);
    void addChannels(const int* list);

    ChannelSet& operator|=(const ChannelSet& other);
    ChannelSet& operator&=(const ChannelSet& other);
    ChannelSet& operator-=(const ChannelSet& other);
    bool operator==(const ChannelSet& other) const;
    bool operator!=(const ChannelSet& other) const { return !(*this == other); }

    // True when every id of other is in this set.
    bool hasChannels(const ChannelSet& other) const;

    static ChannelSet standardChannels(ColorSpace space, bool withAlpha);

    ColorSpace colorSpace() const;
    ColorSpace incompleteColorSpace() const;

    // The present ids whose group bit (ChannelFilter) is set in filterBits.
    ChannelSet filter(int filterBits) const;

    class const_iterator
    {
    public:
        const_iterator(const ChannelSet* set, int id) : m_set(set), m_id(id) { skipAbsent(); }
        Channel operator*() const { return Channel(m_id); }
        const_iterator& operator++()
        {
            ++m_id;
            skipAbsent();
            return *this;
        }
        bool operator==(const const_iterator& o) const { return m_id == o.m_id; }
        bool operator!=(const const_iterator& o) const { return m_id != o.m_id; }

    private:
        void skipAbsent()
        {
            while (m_id < ChannelIdCount && !m_set->flags[m_id])
                ++m_id;
        }
        const ChannelSet* m_set;
        int m_id;
    };
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, ChannelIdCount); }

private:
    void addChannel(int id);
    ColorSpace deriveColorSpace(bool needAll) const;
};

} // namespace DataStorage
} // namespace Qorva

Q_DECLARE_METATYPE(Qorva::DataStorage::ChannelSet)
