#!/usr/bin/python3
"""A strictly validating SOAP service of the gateway's two services, made with spyne.

strict_gateway.py --transact-namespace URI --reports-namespace URI --documents FILE
                  --result escaped|markup|short [--cert FILE --key FILE]

Serves /wswebservices/transact.asmx (PostXML, CloseBatch) and
/wswebservices/reports.asmx (the six reports) on 127.0.0.1, SOAP 1.1 and SOAP 1.2 (told
apart by the envelope's namespace), HTTPS with --cert and --key. Every request is
checked against the service's schema (spyne's lxml validation: element names and their
namespace, order, required fields, xs:int, xs:boolean, xs:dateTime); one that does not
validate gets spyne's fault. A request that validates is answered with the document
that FILE (a JSON object) gives for its operation: as a string (--result escaped: the
document's markup escaped as text), or as markup, with its empty elements written as a
start and an end tag (markup) or short, <x/> (short). Prints "listening on URL" once it
serves, then "<operation> SOAP <version>" for each request that validated.
"""
import argparse
import io
import json
import ssl
import sys
from wsgiref.simple_server import WSGIRequestHandler, make_server

from lxml import etree
from spyne import AnyXml, Application, Boolean, DateTime, Integer32, ServiceBase, Unicode, rpc
from spyne.protocol.soap import Soap11, Soap12
from spyne.server.wsgi import WsgiApplication

SOAP12 = b"http://www.w3.org/2003/05/soap-envelope"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--transact-namespace", required=True)
    parser.add_argument("--reports-namespace", required=True)
    parser.add_argument("--documents", required=True)
    parser.add_argument("--result", choices=("escaped", "markup", "short"), required=True)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    options = parser.parse_args()
    with open(options.documents, encoding="utf-8") as file:
        documents = json.load(file)

    result_type = Unicode if options.result == "escaped" else AnyXml

    def answer(ctx, operation):
        print("%s SOAP %s" % (operation, "1.2" if isinstance(ctx.in_protocol, Soap12) else "1.1"), flush=True)
        document = documents[operation]
        if options.result == "escaped":
            return document
        element = etree.fromstring(document)
        if options.result == "markup":
            for empty in element.iter():
                if len(empty) == 0 and empty.text is None:
                    empty.text = ""
        return element

    def text():
        return Unicode(min_occurs=1, nillable=False)

    def int32():
        return Integer32(min_occurs=1, nillable=False)

    class Transact(ServiceBase):
        @rpc(int32(), int32(), int32(), text(), text(), text(), text(), text(), _returns=result_type,
             _operation_name="PostXML")
        def PostXML(ctx, clientid, siteid, priceid, password, ver, product, key, XMLData):
            return answer(ctx, "PostXML")

        @rpc(text(), text(), int32(), text(), _returns=result_type, _operation_name="CloseBatch")
        def CloseBatch(ctx, UserName, Password, SiteID, BatchNumber):
            return answer(ctx, "CloseBatch")

    class Reports(ServiceBase):
        @rpc(text(), text(), int32(), _returns=result_type, _operation_name="GetTransactionDetails")
        def GetTransactionDetails(ctx, Username, Password, GatewayID):
            return answer(ctx, "GetTransactionDetails")

        @rpc(text(), text(), int32(), DateTime(min_occurs=1, nillable=False), DateTime(min_occurs=1, nillable=False),
             _returns=result_type, _operation_name="GetOpenAuths")
        def GetOpenAuths(ctx, UserName, Password, SiteID, StartDate, EndDate):
            return answer(ctx, "GetOpenAuths")

        @rpc(text(), text(), int32(), _returns=result_type, _operation_name="GetOpenBatch")
        def GetOpenBatch(ctx, UserName, Password, SiteID):
            return answer(ctx, "GetOpenBatch")

        @rpc(text(), text(), int32(), text(), text(), _returns=result_type, _operation_name="GetBatchHistory")
        def GetBatchHistory(ctx, UserName, Password, SiteID, StartDate, EndDate):
            return answer(ctx, "GetBatchHistory")

        @rpc(text(), text(), int32(), int32(), _returns=result_type, _operation_name="GetClosedBatchTransactions")
        def GetClosedBatchTransactions(ctx, UserName, Password, SiteID, BatchID):
            return answer(ctx, "GetClosedBatchTransactions")

        @rpc(text(), text(), Boolean(min_occurs=1, nillable=False), int32(), text(), text(), text(),
             _returns=result_type, _operation_name="SearchTransactions")
        def SearchTransactions(ctx, UserName, Password, RecordCountOnly, MaxRecords, StartDate, EndDate, SearchXML):
            return answer(ctx, "SearchTransactions")

    def both_versions(service, namespace):
        """The service in SOAP 1.1 and in SOAP 1.2, picked by the request's envelope."""
        soap11 = WsgiApplication(Application([service], tns=namespace, in_protocol=Soap11(validator="lxml"),
                                             out_protocol=Soap11()))
        soap12 = WsgiApplication(Application([service], tns=namespace, in_protocol=Soap12(validator="lxml"),
                                             out_protocol=Soap12()))

        def serve(environ, start_response):
            body = environ["wsgi.input"].read(int(environ.get("CONTENT_LENGTH") or 0))
            environ["wsgi.input"] = io.BytesIO(body)
            return (soap12 if SOAP12 in body else soap11)(environ, start_response)

        return serve

    paths = {
        "/wswebservices/transact.asmx": both_versions(Transact, options.transact_namespace),
        "/wswebservices/reports.asmx": both_versions(Reports, options.reports_namespace),
    }

    def application(environ, start_response):
        serve = paths.get(environ.get("PATH_INFO"))
        if serve is None:
            start_response("404 Not Found", [("Content-Type", "text/plain")])
            return [b"Nothing is served here"]
        return serve(environ, start_response)

    class QuietHandler(WSGIRequestHandler):
        def log_message(self, *args):
            pass

    server = make_server("127.0.0.1", 0, application, handler_class=QuietHandler)
    scheme = "http"
    if options.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(options.cert, options.key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
        scheme = "https"
    print("listening on %s://127.0.0.1:%d" % (scheme, server.server_port), flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
