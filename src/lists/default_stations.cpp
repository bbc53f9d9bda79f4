/*
 * Builds the built-in station list from a fixed table of name and address pairs, turning each row
 * into a TStation in table order.
 */
#include "lists/default_stations.h"

std::vector<TStation> DefaultStations()
{
    // Each row holds two C strings, the shown name first and the stream address second, and the
    // order of the rows is the order of the returned list. Not every address is a plain http
    // stream: some use another scheme or name a playlist file.
    const char* const stations[][2] = {
        {"SomaFM Groove Salad", "http://ice1.somafm.com/groovesalad-128-mp3"},
        {"SomaFM Drone Zone", "http://ice1.somafm.com/dronezone-128-mp3"},
        {"SomaFM Secret Agent", "http://ice1.somafm.com/secretagent-128-mp3"},
        {"Radio Paradise", "http://stream.radioparadise.com/mp3-192"},
        {"Radio Paradise Mellow Mix", "http://stream.radioparadise.com/mellow-192"},
        {"KEXP 90.3 FM", "http://kexp-mp3-128.streamguys1.com/kexp128.mp3"},
        {"FIP", "http://icecast.radiofrance.fr/fip-midfi.mp3?id=radiofrance"},
        {"France Inter", "http://icecast.radiofrance.fr/franceinter-midfi.mp3?id=radiofrance"},
        {"France Musique", "http://icecast.radiofrance.fr/francemusique-midfi.mp3?id=radiofrance"},
        {"Radio Swiss Jazz", "http://stream.srg-ssr.ch/m/rsj/mp3_128"},
        {"Radio Swiss Classic", "http://stream.srg-ssr.ch/m/rsc_de/mp3_128"},
        {"Radio Swiss Pop", "http://stream.srg-ssr.ch/m/rsp/mp3_128"},
        {"Deutschlandfunk", "http://st01.dlf.de/dlf/01/128/mp3/stream.mp3"},
        {"Deutschlandfunk Kultur", "http://st02.dlf.de/dlf/02/128/mp3/stream.mp3"},
        {"SWR3", "http://swr-swr3-live.cast.addradio.de/swr/swr3/live/mp3/128/stream.mp3"},
        {"1LIVE", "http://wdr-1live-live.icecast.wdr.de/wdr/1live/live/mp3/128/stream.mp3"},
        {"BAYERN 3", "http://streams.br.de/bayern3_2.m3u"},
        {"BR-KLASSIK", "http://streams.br.de/br-klassik_2.m3u"},
        {"Classic FM", "http://media-ice.musicradio.com/ClassicFMMP3"},
        {"WFMU", "http://stream0.wfmu.org/freeform-128k"},
        {"Radio Record", "http://air.radiorecord.ru:805/rr_320"},
        {"Europa Plus", "http://ep128.hostingradio.ru:8030/ep128"},
        {"Nashe Radio", "http://nashe1.hostingradio.ru:80/nashe-128.mp3"},
        {"Dance Wave!", "http://dancewave.online:8080/dance.mp3"},
        {"Vesti FM", "mms://live.rfn.ru/vesti_fm"},
        {"Radio Rossii", "mms://live.rfn.ru/radiorus"},
    };
    std::vector<TStation> list;
    // The structured binding splits each row into name and address; fromUtf8 decodes both, so a
    // name with non-ASCII letters must be saved as UTF-8 in this source file.
    for (const auto& [name, address] : stations) list.push_back({QString::fromUtf8(name), QString::fromUtf8(address)});
    return list;
}
