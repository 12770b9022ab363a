#pragma once

#include "app/logic/gateway_host.h"

namespace kavron {

// The request of a batch close with the credentials of the connection settings at the
// moment of the call and an empty batch number, on the path "Use HTTPRIO" selects.
// Typed path: SiteID converted to an integer (kavron::Error "'<text>' is not a valid
// integer value", nothing sent), CloseBatch to the built-in address through TransHTT.
// Raw path: the filled CloseBatch envelope posted to TransUrl. The reply is parsed, then
// logged while "Log Result XML" is checked. Transport failures and SOAP faults throw
// kavron::Error. The window's part of DoCloseBatch (result grid, held credentials,
// ReplyCount, the button) is the window's.
void RequestBatchClose(GatewayHost& host);

}  // namespace kavron
