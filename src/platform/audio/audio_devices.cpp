/*
 * Answers device questions from the PulseAudio server by running one asynchronous query at a time
 * and blocking until it ends. Each public method hands Ask a lambda that starts a pa_operation
 * with a reply callback. The callback fills the shared TQuery and calls Finish, which wakes Ask's
 * wait on the threaded main loop. Ask takes the connection's lock before starting the operation
 * and keeps it through the wait. MovePlaybackOf runs one listing query, then one move query for
 * each stream it found.
 */
#include "platform/audio/audio_devices.h"

#include "platform/audio/pulse_connection.h"

#include <pulse/pulseaudio.h>

namespace {

// Collects the replies of one server query, then wakes the waiting caller.
struct TQuery {
    // The loop to signal; it is the only field Ask sets when it creates the query.
    pa_threaded_mainloop* loop;
    QList<TAudioDevice> devices;
    QString defaultSink;
    QString defaultSource;
    QString monitor;
    QString server;
    QByteArray processId;        // the sink inputs of this process are listed
    // Indexes of the matching sink inputs, in the order the server listed them.
    QList<uint32_t> streams;
    bool success = false;
    // Set by Finish; the wait in Ask stops on it.
    bool done = false;

    void Finish()
    {
        done = true;
        // Wakes the caller blocked in pa_threaded_mainloop_wait; the callbacks run on the main
        // loop's thread.
        pa_threaded_mainloop_signal(loop, 0);
    }
};

// Signals on every change of the operation's state, so Ask checks the state again and leaves its
// wait once the operation is no longer running.
void OperationChanged(pa_operation*, void* loop) { pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0); }

// Starts one server query with the connection locked and waits for its replies. `start` makes
// the operation from the query it is to fill.
template <typename TStart>
TQuery Ask(const TPulseConnection& connection, TStart start)
{
    TQuery query{connection.Loop()};
    // With no connection the query keeps its defaults: empty lists and strings, and success false.
    if (!connection.Connected()) return query;
    TPulseConnection::TLock lock(connection);
    pa_operation* operation = start(connection.Context(), &query);
    // An operation the context refused to start gives the same defaults.
    if (!operation) return query;
    // A cancelled operation (the server went away) ends the wait too.
    pa_operation_set_state_callback(operation, OperationChanged, connection.Loop());
    while (!query.done && pa_operation_get_state(operation) == PA_OPERATION_RUNNING) pa_threaded_mainloop_wait(connection.Loop());
    // The state callback is removed before the reference is dropped, so it no longer signals after
    // Ask returns.
    pa_operation_set_state_callback(operation, nullptr, nullptr);
    pa_operation_unref(operation);
    return query;
}

void SinkListed(pa_context*, const pa_sink_info* info, int eol, void* data)
{
    auto* query = static_cast<TQuery*>(data);
    // A nonzero eol marks the end of the list, and info is not read then.
    if (eol) return query->Finish();
    query->devices.push_back({QString::fromUtf8(info->name), QString::fromUtf8(info->description)});
}

void SourceListed(pa_context*, const pa_source_info* info, int eol, void* data)
{
    auto* query = static_cast<TQuery*>(data);
    if (eol) return query->Finish();
    // Sources that monitor a sink are left out, so only real inputs are listed.
    if (info->monitor_of_sink == PA_INVALID_INDEX)
        query->devices.push_back({QString::fromUtf8(info->name), QString::fromUtf8(info->description)});
}

void SinkInputListed(pa_context*, const pa_sink_input_info* info, int eol, void* data)
{
    auto* query = static_cast<TQuery*>(data);
    if (eol) return query->Finish();
    const char* pid = pa_proplist_gets(info->proplist, PA_PROP_APPLICATION_PROCESS_ID);
    // The process id is compared as decimal text; for example, process 4242 matches the property
    // "4242".
    if (pid && query->processId == pid) query->streams.push_back(info->index);
}

void MonitorFound(pa_context*, const pa_sink_info* info, int eol, void* data)
{
    auto* query = static_cast<TQuery*>(data);
    if (eol) return query->Finish();
    // A lookup by name gives at most one entry, and the last one seen is kept.
    query->monitor = QString::fromUtf8(info->monitor_source_name);
}

void ServerInfo(pa_context*, const pa_server_info* info, void* data)
{
    auto* query = static_cast<TQuery*>(data);
    // Info is null when the request fails; the fields then stay empty, and Finish still ends the
    // wait.
    if (info) {
        query->defaultSink = QString::fromUtf8(info->default_sink_name);
        query->defaultSource = QString::fromUtf8(info->default_source_name);
        // The server's name and version, joined by a single space.
        query->server = QString::fromUtf8(info->server_name) + u' ' + QString::fromUtf8(info->server_version);
    }
    query->Finish();
}

void Done(pa_context*, int success, void* data)
{
    auto* query = static_cast<TQuery*>(data);
    query->success = success != 0;
    query->Finish();
}

} // namespace

QList<TAudioDevice> TAudioDevices::Playback() const
{
    return Ask(fConnection, [](pa_context* c, TQuery* q) { return pa_context_get_sink_info_list(c, SinkListed, q); }).devices;
}

QList<TAudioDevice> TAudioDevices::Recording() const
{
    return Ask(fConnection, [](pa_context* c, TQuery* q) { return pa_context_get_source_info_list(c, SourceListed, q); }).devices;
}

QString TAudioDevices::DefaultPlayback() const
{
    // Each of the three server-info methods runs its own query and keeps only one field of it.
    return Ask(fConnection, [](pa_context* c, TQuery* q) { return pa_context_get_server_info(c, ServerInfo, q); }).defaultSink;
}

QString TAudioDevices::ServerName() const
{
    return Ask(fConnection, [](pa_context* c, TQuery* q) { return pa_context_get_server_info(c, ServerInfo, q); }).server;
}

QString TAudioDevices::DefaultRecording() const
{
    return Ask(fConnection, [](pa_context* c, TQuery* q) { return pa_context_get_server_info(c, ServerInfo, q); }).defaultSource;
}

QString TAudioDevices::MonitorOf(const QString& playbackDevice) const
{
    const QByteArray name = playbackDevice.toUtf8();
    return Ask(fConnection, [&](pa_context* c, TQuery* q) { return pa_context_get_sink_info_by_name(c, name.constData(), MonitorFound, q); })
        .monitor;
}

bool TAudioDevices::SetDefaultPlayback(const QString& name)
{
    const QByteArray device = name.toUtf8();
    return Ask(fConnection, [&](pa_context* c, TQuery* q) { return pa_context_set_default_sink(c, device.constData(), Done, q); }).success;
}

bool TAudioDevices::SetDefaultRecording(const QString& name)
{
    const QByteArray device = name.toUtf8();
    return Ask(fConnection, [&](pa_context* c, TQuery* q) { return pa_context_set_default_source(c, device.constData(), Done, q); }).success;
}

int TAudioDevices::MovePlaybackOf(qint64 processId, const QString& playbackDevice)
{
    const QByteArray pid = QByteArray::number(processId);
    // The lambda sets processId before the listing starts, so SinkInputListed can already compare
    // against it.
    const QList<uint32_t> streams = Ask(fConnection, [&](pa_context* c, TQuery* q) {
                                        q->processId = pid;
                                        return pa_context_get_sink_input_info_list(c, SinkInputListed, q);
                                    }).streams;
    const QByteArray device = playbackDevice.toUtf8();
    int moved = 0;
    // Each stream is moved by its own query, and each success adds 1, so the result counts the
    // streams the server reports as moved.
    for (const uint32_t stream : streams)
        moved += Ask(fConnection, [&](pa_context* c, TQuery* q) { return pa_context_move_sink_input_by_name(c, stream, device.constData(), Done, q); }).success;
    return moved;
}
