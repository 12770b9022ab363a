#!/usr/bin/python3
"""Every operation of both sandbox services, called by zeep from their WSDL.

zeep_client.py ORIGIN [CA_FILE]

Loads ORIGIN/wswebservices/transact.asmx?WSDL and reports.asmx?WSDL, calls each
operation the WSDL lists on its SOAP 1.1 and its SOAP 1.2 binding, and checks each
reply against the schema of the WSDL's types. Prints one line per call:
"<binding> <operation>: <what the result holds>". Exits 1 on the first call that
fails, a reply that does not validate, or an operation it has no arguments for.
"""
import datetime
import sys
import urllib.parse

import requests
import zeep
from lxml import etree
from zeep.plugins import HistoryPlugin
from zeep.transports import Transport

XSD = "http://www.w3.org/2001/XMLSchema"
SALE = ("<request><transtype>Sale</transtype><amount>{amount}</amount><cardnumber>4111111111111111"
        "</cardnumber><expmonth>12</expmonth><expyear>2099</expyear><allow_duplicates>yes"
        "</allow_duplicates></request>")
CREDENTIALS = {"clientid": 1032, "siteid": 228226448, "priceid": 74, "password": "pw&1", "ver": "1.0",
               "product": "zeep", "key": "k"}
TODAY = datetime.date.today().isoformat()
NOW = datetime.datetime.now().astimezone()


def arguments(operation):
    """The arguments of each operation, by name."""
    table = {
        "PostHTTP": {"postdata": urllib.parse.urlencode(dict(CREDENTIALS, XMLData=SALE.format(amount="1.25")))},
        "PostXML": dict(CREDENTIALS, XMLData=SALE.format(amount="2.50")),
        "CloseBatch": {"UserName": "1032", "Password": "pw&1", "SiteID": 228226448, "BatchNumber": ""},
        "GetTransactionDetails": {"Username": "1032", "Password": "pw", "GatewayID": 100001},
        "GetOpenAuths": {"UserName": "1032", "Password": "pw", "SiteID": 228226448, "StartDate": NOW,
                         "EndDate": NOW},
        "GetOpenBatch": {"UserName": "1032", "Password": "pw", "SiteID": 228226448},
        "GetBatchHistory": {"UserName": "1032", "Password": "pw", "SiteID": 228226448, "StartDate": TODAY,
                            "EndDate": TODAY},
        "GetClosedBatchTransactions": {"UserName": "1032", "Password": "pw", "SiteID": 228226448, "BatchID": 1},
        "SearchTransactions": {"UserName": "1032", "Password": "pw", "RecordCountOnly": False, "MaxRecords": 0,
                               "StartDate": TODAY, "EndDate": TODAY,
                               "SearchXML": "<search><transtype>SALE</transtype></search>"},
    }
    if operation not in table:
        sys.exit("no arguments for " + operation)
    return table[operation]


def schema_of(session, wsdl_url):
    """The WSDL's schema, to check replies by."""
    wsdl = etree.fromstring(session.get(wsdl_url).content)
    return etree.XMLSchema(wsdl.find("{http://schemas.xmlsoap.org/wsdl/}types/{%s}schema" % XSD))


def summary(result):
    """What a result element holds: "text" or "markup", then a reply document's result,
    response code and description, or a report's container and its number of records."""
    if len(result) == 0:
        kind, document = "text", etree.fromstring(result.text or "<none/>")
    else:
        kind, document = "markup", result[0]
    name = etree.QName(document).localname
    if name == "reply":
        fields = {etree.QName(field).localname: field.text or "" for field in document}
        return "%s reply %s %s %s" % (kind, fields.get("result"), fields.get("responsecode"), fields.get("description"))
    return "%s %s, %d record%s" % (kind, name, len(document), "" if len(document) == 1 else "s")


def main():
    origin = sys.argv[1]
    session = requests.Session()
    session.trust_env = False  # the machine's proxies and CA bundle variables do not count
    if len(sys.argv) > 2:
        session.verify = sys.argv[2]
    history = HistoryPlugin()
    transport = Transport(session=session)
    for service_name, path in (("transact", "/wswebservices/transact.asmx"),
                               ("reports", "/wswebservices/reports.asmx")):
        wsdl_url = origin + path + "?WSDL"
        client = zeep.Client(wsdl_url, transport=transport, plugins=[history])
        schema = schema_of(session, wsdl_url)
        service = client.wsdl.services[service_name]
        for port_name, port in service.ports.items():
            proxy = client.bind(service_name, port_name)
            for operation in port.binding._operations:
                # zeep reads the reply by the WSDL itself (a fault raises) ...
                getattr(proxy, operation)(**arguments(operation))
                # ... and the reply as it came validates against the WSDL's schema.
                envelope = history.last_received["envelope"]
                response = next(iter(envelope[-1]))
                if not schema.validate(response):
                    sys.exit("%s %s: the reply does not validate: %s" % (port_name, operation, schema.error_log))
                print("%s %s: %s" % (port_name, operation, summary(response[0])), flush=True)


if __name__ == "__main__":
    main()
